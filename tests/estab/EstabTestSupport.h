#pragma once
// Registration for the establishment tests.
#include <gtest/gtest.h>

#include "estab/EstabRegistration.h"
#include "foundation/pod/PodRegistration.h"

class EstabTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterFoundationClasses();
        RegisterEstabClasses();
    }
};
