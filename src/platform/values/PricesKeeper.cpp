/*
 * Forwards each call to the values-file functions on the one file passed in at construction, which
 * must not be null; the loss and notice come straight from that file's fields.
 */
#include "platform/values/PricesKeeper.h"

#include <utility>

#include "platform/values/StoreContract.h"

namespace vantrel {

PricesKeeper::PricesKeeper(std::shared_ptr<const HeldValuesFile> file) : file_(std::move(file)) {}

const ValuesLoss& PricesKeeper::lossAtStart() const
{
    return file_->loss;
}

const std::string& PricesKeeper::noticeAtStart() const
{
    return file_->notice;
}

bool PricesKeeper::hasFile() const
{
    return ValuesFileExists(*file_);
}

bool PricesKeeper::load(Prices& prices) const
{
    return ReadValuesFile(*file_, prices);
}

ValuesLoss PricesKeeper::save(const Prices& prices) const
{
    return SaveValuesFile(*file_, prices);
}

}  // namespace vantrel
