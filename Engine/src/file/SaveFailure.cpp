// The failed-save notes (see SaveFailure.h).
#include "file/SaveFailure.h"

#include <cerrno>

namespace Engine
{

namespace
{
// Each thread keeps its own note, so a failure noted on one thread is seen only by lastSaveFailure
// and takeSaveFailure on that same thread.
thread_local eSaveFailure noted = eSaveFailure::none;
} // namespace

eSaveFailure saveFailureOfError(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return eSaveFailure::noSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return eSaveFailure::noPermission;
    default:
        return eSaveFailure::other;
    }
}

void noteSaveFailure(int errorNumber)
{
    noted = saveFailureOfError(errorNumber);
}

eSaveFailure lastSaveFailure()
{
    return noted;
}

// Reading and clearing together means each failure is reported once; lastSaveFailure only looks
// and leaves the note in place.
eSaveFailure takeSaveFailure()
{
    const eSaveFailure failure = noted;
    noted = eSaveFailure::none;
    return failure;
}

} // namespace Engine
