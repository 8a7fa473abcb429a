/*
 * Calls StaticClass on three classes for its effect alone and drops the results.
 */
#include "foundation/pod/PodRegistration.h"

#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodClass.h"

void RegisterFoundationClasses()
{
    CPodPersistent::StaticClass();
    CPodBlob::StaticClass();
    ZRImage::StaticClass();
}
