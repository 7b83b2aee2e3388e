#pragma once

#include <cstddef>
#include <ios>
#include <streambuf>

// Stream buffers that fail on purpose, for the tests of what the command line does when stdout
// cannot be written or stdin cannot be read.

/// Takes `room` characters and then fails, as a full disk or a pipe whose reader went away does.
class FailingOutput : public std::streambuf {
public:
    explicit FailingOutput(std::size_t room = 0) : room_(room) {}

protected:
    int_type overflow(int_type c) override {
        if (room_ == 0) {
            return traits_type::eof();
        }
        --room_;
        return c;
    }

private:
    std::size_t room_;
};

/// Every read fails, as when stdin is a directory.
class FailingInput : public std::streambuf {
protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }
};
