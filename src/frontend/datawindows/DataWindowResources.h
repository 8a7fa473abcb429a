#pragma once
// The data windows' own resources: the unit data window's sheet template and
// the pictures of its tool bar buttons, in the front end's module.
#include "platform/image.h"
#include "platform/resources.h"

namespace datawindows {

constexpr int kForceDataTemplate = 1995;
constexpr int kForceDesignationTemplate = 2035;
constexpr int kNavigationPlaceholder = 1576;
constexpr int kToolButtonWidth = 20;
constexpr int kToolButtonHeight = 16;

// The colours of the button pictures, which tests probe.
constexpr platform::Color kButtonFace = platform::RGB(192, 192, 192);
constexpr platform::Color kOkMark = platform::RGB(0, 128, 0);
constexpr platform::Color kCancelMark = platform::RGB(192, 0, 0);
constexpr platform::Color kDisabledMark = platform::RGB(128, 128, 128);

void AddDataWindowResources(platform::ResourceModule& module);

} // namespace datawindows
