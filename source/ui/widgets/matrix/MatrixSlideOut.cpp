#include "ui/widgets/matrix/MatrixSlideOut.h"

namespace vorlans::ui::widgets
{
MatrixSlideOut::MatrixSlideOut (VorlansAudioProcessor& p)
    : processor (p)
{
}

MatrixSlideOut::~MatrixSlideOut() = default;
} // namespace vorlans::ui::widgets
