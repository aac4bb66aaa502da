#include "ui/wiring/MatrixHooks.h"

namespace vorlans::ui::matrix
{
std::function<void (int)>& revealInMatrixHook()
{
    static std::function<void (int)> hook;
    return hook;
}

std::function<void (int)>& destinationHoverHook()
{
    static std::function<void (int)> hook;
    return hook;
}
} // namespace vorlans::ui::matrix
