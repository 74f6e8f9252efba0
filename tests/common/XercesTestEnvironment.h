#pragma once
// Xerces-C initialised once for the whole test program, as the console's main does. An area
// whose code parses XML includes this header; the inline registration runs once per program
// however many of its files include it.

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

namespace testcommon {

class XercesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { xercesc::XMLPlatformUtils::Initialize(); }
    void TearDown() override { xercesc::XMLPlatformUtils::Terminate(); }
};

[[maybe_unused]] inline ::testing::Environment* const xercesEnvironment =
    ::testing::AddGlobalTestEnvironment(new XercesEnvironment);

}  // namespace testcommon
