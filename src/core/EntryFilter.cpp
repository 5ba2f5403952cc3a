#include "core/EntryFilter.h"

#include <string>

#include "core/NumberText.h"

namespace vantrel {

char FilterEntryKey(std::string_view fieldText, char key)
{
    if (key == kEnterKey || key == kBackspaceKey)
        return key;
    if (key == ',')
        key = '.';
    if (key != '.' && (key < '0' || key > '9'))
        return kDroppedKey;
    std::string candidate(fieldText);
    candidate += key;
    return TryParseNumber(candidate) ? key : kDroppedKey;
}

}  // namespace vantrel
