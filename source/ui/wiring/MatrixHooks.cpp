/*
 * Finds the editor's matrix hooks by searching the component's parents for the nearest one that
 * implements them.
 */
#include "ui/wiring/MatrixHooks.h"

namespace vorlans::ui::matrix
{
MatrixHooks* MatrixHooks::findFor (juce::Component& component)
{
    return component.findParentComponentOfClass<MatrixHooks>();
}
} // namespace vorlans::ui::matrix
