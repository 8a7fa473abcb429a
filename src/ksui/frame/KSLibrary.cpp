// The library's load and unload. Everything that the load makes is made here,
// in one object, so that the order of its steps is the order of this code.
#include "ksui/frame/KSLibrary.h"

#include "ksui/drawing/KSGraphicsSet.h"
#include "ksui/drawing/KSLibraryPictures.h"
#include "ksui/frame/KSControl.h"
#include "ksui/frame/KSSavedWindowParams.h"

#include "display/media/MaskedImage.h"

#include "platform/message.h"
#include "platform/resources.h"
#include "platform/text.h"

#include <memory>

namespace {

// One static object of this type exists, so the constructor runs while the program's statics are
// set up and the destructor when they are torn down. The getters below dereference its pointers
// without a check and may be called only between the two.
struct KSLibraryLoad {
    KSLibraryLoad()
    {
        // its pictures and cursors, found after the program's own
        platform::RegisterResourceModule(&KSLibraryResources());
        // The order of these two calls decides the numbers: with the counter at 6000 the left
        // click takes 6000 and the right click 6001.
        leftClick = KSAllocateNotificationCode();
        rightClick = KSAllocateNotificationCode();
        dummy = std::make_unique<KSDummyCommandControl>();
        fonts = std::make_unique<KSSavedWindowFontCache>();
        wheelRoll = platform::RegisterWindowMessage("MSWHEEL_ROLLMSG");
        graphics = std::make_unique<KSGraphicsSet>();
        slider = std::make_unique<KSBitmapResource>("Graphics\\UI\\Slider.bmp", kKSBitmapMasked);
    }

    ~KSLibraryLoad()
    {
        // Reset by hand because members are otherwise destroyed after this body, when the resource
        // module is already unregistered.
        slider.reset();
        graphics.reset();
        fonts.reset();
        dummy.reset();
        platform::UnregisterResourceModule(&KSLibraryResources());
    }

    int leftClick = 0;
    int rightClick = 0;
    std::unique_ptr<KSDummyCommandControl> dummy;
    std::unique_ptr<KSSavedWindowFontCache> fonts;
    std::uint32_t wheelRoll = 0;
    std::unique_ptr<KSGraphicsSet> graphics;
    std::unique_ptr<KSBitmapResource> slider;
};

KSLibraryLoad theLibrary;

} // namespace

// Statics of one source file are initialised from top to bottom, so these copies must stay below
// theLibrary.
const int kKSNotify_LeftClickTriggered = theLibrary.leftClick;
const int kKSNotify_RightClickTriggered = theLibrary.rightClick;

// Every call relabels and returns the same control, which the library owns. After calls with 5 and
// then 9, both results carry 9, so use the pointer before the next call.
KSControl* _GetKSControlWithID(std::uint32_t id)
{
    theLibrary.dummy->SetControlID(id);
    return theLibrary.dummy.get();
}

KSSavedWindowFontCache& KSGetSavedWindowFontCache() { return *theLibrary.fonts; }

std::uint32_t KSGetMouseWheelRollMessage() { return theLibrary.wheelRoll; }

KSGraphicsSet& KSGetGraphicsSet() { return *theLibrary.graphics; }

KSBitmapResource& KSGetSliderPicture() { return *theLibrary.slider; }

KSGraphicsSet::KSGraphicsSet() = default;

KSGraphicsSet::~KSGraphicsSet() = default;
