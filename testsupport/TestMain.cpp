// The main of every Windows test program: the tests run against a private registry, so that
// a run on a real Windows machine leaves the user's settings and registrations alone.
#include <gtest/gtest.h>

#include <cstdio>

#include "testsupport/PrivateRegistry.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::PrivateRegistry registry;
    if (!registry.Active()) {
        std::fprintf(stderr, "cannot make the private registry under HKCU\\%s\n",
                     registry.Path().c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
