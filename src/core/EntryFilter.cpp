/*
 * Decides for each typed key whether it reaches the entry field, by trying to parse the field's
 * text with that key appended.
 */
#include "core/EntryFilter.h"

#include <string>

#include "core/NumberText.h"
#include "core/PriceMarks.h"

namespace vantrel {

char FilterEntryKey(std::string_view fieldText, char key)
{
    if (key == kEnterKey || key == kBackspaceKey)
        return key;
    key = TypedMark(key);
    if (key != '.' && (key < '0' || key > '9'))
        return kDroppedKey;
    std::string candidate(fieldText);
    candidate += key;
    // For example, "1." followed by "5" parses, but "1." followed by "." does not.
    return TryParseNumber(candidate) ? key : kDroppedKey;
}

}  // namespace vantrel
