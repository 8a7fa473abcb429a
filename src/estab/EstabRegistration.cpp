#include "estab/EstabRegistration.h"

#include "estab/EstabFormationEffects.h"
#include "foundation/pod/PodClass.h"

void RegisterEstabClasses()
{
    EstabFormationEffects::StaticClass();
}
