/*
 * Registers the foundation classes and checks that the class registry then knows the id -1.
 */
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabaseArchive.h"
#include "foundation/pod/PodObjectStore.h"
#include "foundation/pod/PodRegistration.h"
#include "session/game/GNMemoryNetArchive.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { RegisterFoundationClasses(); EXPECT_TRUE(CPodClassRegistry::Get().IsRegistered(-1)); }
