#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "p2link/P2View.h"
#include "p2link/rxframe.h"

// A fixture for tests of the traffic view: each starts from the one view shown, empty and not
// paused, whatever the test before it left.
class ShownTrafficView : public ::testing::Test {
protected:
    void SetUp() override;

    P2View& view = P2View::p2view();
};

// The view's rows, top (newest) first.
std::vector<std::string> rowsOf(const P2View& view);

// The received-frame array with bytes at its start; 0xEE stands in the rest, as bytes left there
// by earlier frames, so anything that reads past the frame shows up in what the test sees.
rxframe receivedFrame(const std::string& bytes);
