#pragma once

// The signals the system sends the program. A request to end (SIGTERM from
// a logout, a shutdown or `kill`, SIGINT from the terminal's interrupt key,
// SIGHUP when the terminal goes away) reaches the event loop as
// endRequested(), so that the program can end whatever box is up and still
// keep what was typed. A file-size limit makes a write fail, which the save
// handles, instead of killing the program at the save.
//
// The handler only writes the signal's number into a pipe; the event loop
// reads it. One instance, alive while the windows are: once it goes, the
// program is ending, and requests to end are ignored until it has exited.

#include <QObject>

class QSocketNotifier;

namespace vantrel {

class ProcessSignals : public QObject {
    Q_OBJECT
public:
    explicit ProcessSignals(QObject* parent = nullptr);
    ~ProcessSignals() override;

Q_SIGNALS:
    void endRequested();

private:
    void drain();

    int readEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vantrel
