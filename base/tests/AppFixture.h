#pragma once

#include <testsupport/AppKitFixture.h>
#include <testsupport/ScratchDirectory.h>

// A fresh application and window server, a manual clock and defaults of its own for each test.
class AppTest : public AppKitTest {
protected:
    ScratchDefaults defaults;
};
