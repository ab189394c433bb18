// Id lists; see IdList.h.
#include "friends/IdList.h"

#include "system/ValueLists.h"

std::vector<std::string> splitIdList(const std::string& text)
{
    return splitDropEmpty(text, ',');
}
