// Feeds the frame assembler blocks cut from the input and checks that every byte given is
// accounted for exactly once and in order: in a good frame handed on, in the "EParse " text,
// or still unread in the ring, where no more than 17 bytes may stay after a call. It also checks
// the order of the events of each call: rxmsec, the frames, at most one debugerror.
//
// Input: one byte for the ring's start position, then blocks, each a length byte and that many
// bytes; a length byte of F0 or more takes the next byte too, for blocks of up to 1215 bytes,
// longer than the ring.
#include <QObject>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "p2link/p2serial.h"

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "frame assembler: %s\n", what);
        std::abort();
    }
}

std::uint8_t sumOf(std::string_view bytes)
{
    unsigned sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return static_cast<std::uint8_t>(sum);
}

std::size_t frameLength(char first)
{
    return static_cast<unsigned char>(first) % 16u + 3;
}

std::string hexOf(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += digits[b >> 4];
        text += digits[b & 0x0F];
        text += ' ';
    }
    return text;
}

// The bytes given and not yet accounted for, and what one call raised.
//
// A byte can be skipped, begin a good frame or stay unread, and which one depends only on the
// bytes given: a byte whose frame (its length from its low nibble) is not all there yet stays
// unread with all after it; otherwise its frame is good when the sum is right, and the byte is
// skipped when it is not. The walk below applies that rule to the bytes not yet accounted for,
// and the call must have raised exactly that: the same frames in the same order, each handed
// on while outp pointed at it, the skipped bytes in the "EParse " text, and the rest in the
// ring. Blocks longer than the ring take the same road.
class Accounting {
public:
    explicit Accounting(p2serial& port) : port_(port)
    {
        QObject::connect(&port, &p2serial::rxmsec, [this](double) { onRxmsec(); });
        QObject::connect(&port, &p2serial::parseinput, [this](rxframe& f) { onFrame(f); });
        QObject::connect(&port, &p2serial::debugerror,
                         [this](const QString& text) { onError(text); });
    }

    void start(std::uint8_t position)
    {
        port_.inp = port_.outp = position;
        pending_.clear();
        pendingAt_ = position;
    }

    void feed(std::string_view block)
    {
        pending_ += block;
        rxmsecs_ = 0;
        frames_.clear();
        error_.reset();
        port_.newrxdata(block);
        check(rxmsecs_ == 1, "one rxmsec per call");
        account();
        checkRing();
    }

private:
    struct Frame {
        std::string bytes;
        std::uint8_t at; // outp while it was handled
    };

    void onRxmsec()
    {
        check(rxmsecs_ == 0 && frames_.empty() && !error_, "rxmsec comes first, once");
        ++rxmsecs_;
    }

    void onFrame(const rxframe& frame)
    {
        check(rxmsecs_ == 1 && !error_, "parseinput between rxmsec and debugerror");
        const std::size_t length = frameLength(static_cast<char>(frame[0]));
        frames_.push_back({std::string(frame.begin(), frame.begin() + length), port_.outp});
    }

    void onError(const QString& text)
    {
        check(rxmsecs_ == 1 && !error_, "one debugerror, after rxmsec");
        error_ = text.toStdString();
    }

    // Walks the bytes not yet accounted for and matches each against what the call raised.
    void account()
    {
        std::string skipped;
        std::size_t frame = 0;
        for (;;) {
            if (pending_.empty())
                break;
            const std::size_t length = frameLength(pending_[0]);
            if (length > pending_.size())
                break;
            const std::string_view window = std::string_view(pending_).substr(0, length);
            if (sumOf(window.substr(0, length - 1)) == static_cast<unsigned char>(window.back())) {
                check(frame < frames_.size(), "a good frame was not handed on");
                check(frames_[frame].bytes == window, "incmd holds the frame as given");
                check(frames_[frame].at == pendingAt_, "outp points at the frame it hands on");
                ++frame;
                take(length);
            } else {
                skipped += pending_[0];
                take(1);
            }
        }
        check(frame == frames_.size(), "a frame was handed on that was not given");
        if (skipped.empty())
            check(!error_, "debugerror without a skipped byte");
        else
            check(error_ && *error_ == "EParse " + hexOf(skipped), "EParse text");
    }

    void take(std::size_t count)
    {
        pending_.erase(0, count);
        pendingAt_ = static_cast<std::uint8_t>(pendingAt_ + count);
    }

    // What is left must be exactly the ring's unread bytes, at most 17 of them.
    void checkRing()
    {
        const std::size_t unread = static_cast<std::uint8_t>(port_.inp - port_.outp);
        check(port_.outp == pendingAt_, "outp after the last byte accounted for");
        check(unread == pending_.size(), "the ring holds exactly the bytes not accounted for");
        check(unread <= 17, "at most 17 bytes stay unread");
        for (std::size_t i = 0; i < unread; ++i)
            check(port_.rxbuff[static_cast<std::uint8_t>(port_.outp + i)] ==
                      static_cast<unsigned char>(pending_[i]),
                  "unread bytes as given");
    }

    p2serial& port_;
    std::string pending_;
    std::uint8_t pendingAt_ = 0; // ring position of pending_[0]
    int rxmsecs_ = 0;
    std::vector<Frame> frames_;
    std::optional<std::string> error_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const p2serial::Owner port = p2serial::make();
    static Accounting accounting(*port);
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    accounting.start(data[0]);
    std::size_t at = 1;
    while (at < size) {
        std::size_t length = data[at++];
        if (length >= 0xF0 && at < size)
            length = (length - 0xF0) * 64 + data[at++];
        length = std::min(length, size - at);
        accounting.feed(input.substr(at, length));
        at += length;
    }
    return 0;
}
