// The built program itself under the faults a hostile tester brings: a
// file-size limit, a program named like its values file, a file it may write
// but not read, a folder whose name is no valid text, a link loop, and the
// system's requests to end. Each run is ended by a signal, as a logout or
// `kill` would end it, and must end normally, its status saying whether the
// prices were saved; the test then reads the exact bytes left on disk.
//
// The program gets no typing here, so what it saves is what it loaded: a
// short file (20 bytes) is what shows a save, since it comes back as the full
// 80 bytes, the missing ones zero.

#include <gtest/gtest.h>

#ifdef VANTREL_EXECUTABLE

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "FileRights.h"
#include "ProcessWaits.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

const Bytes kShortFile = "twenty bytes of file";             // 20 bytes, loaded as a value and a half
const Bytes kSavedShortFile = kShortFile + Bytes(60, '\0');  // the same prices saved whole
const Bytes kFullFile = [] {
    Bytes bytes(80, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(0x11 * (i % 15 + 1));
    return bytes;
}();

std::optional<Bytes> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool PutFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return out && out.write(bytes.data(), std::streamsize(bytes.size())) && out.flush();
}

// Owned by the user the program runs as, with the given mode.
bool GiveToProgramsUser(const fs::path& path, mode_t mode)
{
    if (geteuid() == 0 && lchown(path.c_str(), testing_support::kNobody, testing_support::kNobody) != 0)
        return false;
    return chmod(path.c_str(), mode) == 0;
}

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().native());
    return names;
}

mode_t Mode(const fs::path& path)
{
    struct stat status{};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// Whether the process has its own handler for the signal yet: then a request
// to end is no longer lost, whatever the program is still doing.
bool CatchesSignal(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// What one row sets up in the program's folder and what it expects there.
struct Scene {
    fs::path folder;      // the program's folder
    fs::path program;     // the program's path in it
    fs::path valuesFile;  // the values file beside the program
    fs::path dataFile;    // the values file in the user's data folder
    Bytes programBytes;   // the program as copied
};

struct FaultCase {
    const char* name;
    const char* folderName;
    const char* programName;
    mode_t folderMode;
    std::function<void(const Scene&)> place;
    int signal;
    std::optional<rlim_t> fileSizeLimit;
    std::function<void(const Scene&)> check;
    int exitCode = 0;  // 1 where the last save fails
};

void PrintTo(const FaultCase& row, std::ostream* out)
{
    *out << row.name;
}

class ProgramFaultsTest : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        top_ = fs::path(root_.path().toStdString());
        ASSERT_TRUE(testing_support::MakePassable(root_.path()));
        home_ = top_ / "home";
        ASSERT_TRUE(fs::create_directories(home_ / "runtime"));
        for (const fs::path& folder : {home_, home_ / "runtime"})
            ASSERT_TRUE(GiveToProgramsUser(folder, 0700));
    }
    void TearDown() override
    {
        // Let the temporary folder clean itself up whatever a row did to it.
        if (!scene_.folder.empty())
            chmod(scene_.folder.c_str(), 0755);
    }

    // Runs the program until it catches the signal, sends it, and waits for
    // the end; returns the wait status.
    int RunAndSignal(const FaultCase& row)
    {
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string text = *variable;
            const std::string name = text.substr(0, text.find('='));
            if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "QT_QPA_PLATFORM" && name != "DISPLAY")
                environment.push_back(text);
        }
        for (const std::string& text :
             {"HOME=" + home_.native(), "XDG_DATA_HOME=" + (home_ / "data").native(),
              "XDG_CONFIG_HOME=" + (home_ / "config").native(), "XDG_CACHE_HOME=" + (home_ / "cache").native(),
              "XDG_RUNTIME_DIR=" + (home_ / "runtime").native(), std::string("QT_QPA_PLATFORM=offscreen")})
            environment.push_back(text);
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        std::string program = scene_.program.native();
        char* argv[] = {program.data(), nullptr};
        const int log = open((top_ / "program.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool asNobody = geteuid() == 0;

        const pid_t child = fork();
        if (child == 0) {
            // Only async-signal-safe calls from here to the exec.
            for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ})
                std::signal(signal, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (log >= 0) {
                dup2(log, STDOUT_FILENO);
                dup2(log, STDERR_FILENO);
            }
            if (row.fileSizeLimit) {
                const rlimit limit{*row.fileSizeLimit, *row.fileSizeLimit};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    _exit(120);
            }
            if (asNobody
                && (setgroups(0, nullptr) != 0 || setgid(testing_support::kNobody) != 0
                    || setuid(testing_support::kNobody) != 0))
                _exit(121);
            if (chdir(top_.c_str()) != 0)
                _exit(122);
            execve(argv[0], argv, envp.data());
            _exit(123);
        }
        if (log >= 0)
            close(log);
        if (child < 0)
            return -1;

        using Clock = std::chrono::steady_clock;
        int status = 0;
        const auto ready = Clock::now() + std::chrono::seconds(30);
        while (!CatchesSignal(child, row.signal) && Clock::now() < ready) {
            if (waitpid(child, &status, WNOHANG) == child) {
                ADD_FAILURE() << "the program ended before it was asked to";
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(child, row.signal);

        if (!testing_support::WaitForEnd(child, status, std::chrono::seconds(30))) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the program did not end after the signal";
        }
        return status;
    }

    QTemporaryDir root_;
    fs::path top_;
    fs::path home_;
    Scene scene_;
};

TEST_P(ProgramFaultsTest, EndsNormallyAndLeavesTheExpectedBytes)
{
    const FaultCase& row = GetParam();
    scene_.folder = top_ / row.folderName;
    scene_.program = scene_.folder / row.programName;
    scene_.valuesFile = scene_.folder / "vantrel.dat";
    scene_.dataFile = home_ / "data" / "Vantrel" / "vantrel.dat";
    ASSERT_TRUE(fs::create_directory(scene_.folder));
    ASSERT_TRUE(fs::copy_file(VANTREL_EXECUTABLE, scene_.program));
    ASSERT_TRUE(GiveToProgramsUser(scene_.program, 0755));
    const std::optional<Bytes> programBytes = FileBytes(scene_.program);
    ASSERT_TRUE(programBytes);
    scene_.programBytes = *programBytes;
    row.place(scene_);
    ASSERT_TRUE(GiveToProgramsUser(scene_.folder, row.folderMode));

    const int status = RunAndSignal(row);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == row.exitCode)
        << "wait status " << status << (WIFSIGNALED(status) ? ", killed by signal " : ", exit code ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << "; see "
        << (top_ / "program.log").native();
    ASSERT_EQ(chmod(scene_.folder.c_str(), 0755), 0);
    row.check(scene_);
    EXPECT_EQ(FileBytes(scene_.program), scene_.programBytes) << "the program itself must stay as it was";
}

// A file of these bytes beside the program, owned by its user.
std::function<void(const Scene&)> Beside(const Bytes& bytes, mode_t mode = 0644)
{
    return [bytes, mode](const Scene& scene) {
        ASSERT_TRUE(PutFile(scene.valuesFile, bytes));
        ASSERT_TRUE(GiveToProgramsUser(scene.valuesFile, mode));
    };
}

// The values file beside the program holds these bytes, nothing else is
// left in its folder, and nothing went to the user's data folder.
std::function<void(const Scene&)> ExpectBeside(const Bytes& bytes)
{
    return [bytes](const Scene& scene) {
        EXPECT_EQ(FileBytes(scene.valuesFile), bytes);
        EXPECT_EQ(Entries(scene.folder), (std::set<std::string>{"vantrel", "vantrel.dat"}));
        EXPECT_FALSE(fs::exists(scene.dataFile));
    };
}

const FaultCase kFaultCases[] = {
    // The folder takes no temporary file, so the save writes in place, and
    // the limit lets only 40 of the 80 bytes in: the old bytes go back.
    {"InPlaceSaveStoppedShortByAFileSizeLimit", "app", "vantrel", 0555, Beside(kShortFile), SIGTERM, 40,
     ExpectBeside(kShortFile), 1},
    // The program's own path is its values file path: the prices go to the
    // user's data folder, and the program stays a program.
    {"ProgramNamedLikeItsValuesFile", "app", "vantrel.dat", 0755, [](const Scene&) {}, SIGTERM, std::nullopt,
     [](const Scene& scene) {
         EXPECT_EQ(FileBytes(scene.dataFile), Bytes(80, '\0'));
         EXPECT_EQ(Entries(scene.folder), std::set<std::string>{"vantrel.dat"});
     }},
    // Neither loaded (it cannot be read) nor replaced by zeros.
    {"WriteOnlyFile", "app", "vantrel", 0755, Beside(kFullFile, 0200), SIGTERM, std::nullopt,
     [](const Scene& scene) {
         EXPECT_EQ(Mode(scene.valuesFile) & 07777, 0200u);
         ASSERT_EQ(chmod(scene.valuesFile.c_str(), 0600), 0);
         ExpectBeside(kFullFile)(scene);
     }},
    // Loaded and saved in a folder named in Latin-1 bytes.
    {"FolderNameThatIsNoValidText", "caf\xE9", "vantrel", 0755, Beside(kShortFile), SIGTERM, std::nullopt,
     ExpectBeside(kSavedShortFile)},
    {"LinkLoop", "app", "vantrel", 0755,
     [](const Scene& scene) { fs::create_symlink("vantrel.dat", scene.valuesFile); }, SIGTERM, std::nullopt,
     [](const Scene& scene) {
         EXPECT_TRUE(S_ISLNK(Mode(scene.valuesFile)));
         EXPECT_EQ(fs::read_symlink(scene.valuesFile), fs::path("vantrel.dat"));
         EXPECT_EQ(Entries(scene.folder), (std::set<std::string>{"vantrel", "vantrel.dat"}));
         EXPECT_FALSE(fs::exists(scene.dataFile));
     },
     1},
    // A request to end saves as the close box does.
    {"Terminated", "app", "vantrel", 0755, Beside(kShortFile), SIGTERM, std::nullopt, ExpectBeside(kSavedShortFile)},
    {"Interrupted", "app", "vantrel", 0755, Beside(kShortFile), SIGINT, std::nullopt, ExpectBeside(kSavedShortFile)},
    {"HungUp", "app", "vantrel", 0755, Beside(kShortFile), SIGHUP, std::nullopt, ExpectBeside(kSavedShortFile)},
    // No byte may be written: the save fails and the old file stays whole.
    {"FileSizeLimitZero", "app", "vantrel", 0755, Beside(kShortFile), SIGTERM, 0, ExpectBeside(kShortFile), 1},
};

INSTANTIATE_TEST_SUITE_P(Faults, ProgramFaultsTest, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace

#endif
