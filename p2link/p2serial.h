#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "p2link/rxframe.h"
#include "platform/Serial.h"

class serialthread;

// The system's serial port: puts the port into the P2 line settings, opens the port the port
// chooser names and remembers its name, owns the receive ring and the received-frame array,
// holds the current reader thread, and reports what arrives through its signals.
//
// Bytes reach the frame assembler (newrxdata) from the reader thread while it polls, and from
// Event_DataAvailable on the UI thread otherwise. One pass at a time runs inside the assembler,
// whoever calls it; the signals are raised on the thread of that pass (connect them directly).
//
// The reader thread reaches this object until it is joined, so the object is made only by make()
// and goes only through the Owner it hands back, whose deleter stops the thread before anything
// of the object is torn down. That is why the class is final, has no parent and cannot be made
// on the stack or deleted directly: a subclass, an owner or a parent that began to go first
// would be half gone while the thread still calls into it. The destructor stops the thread as
// well, and the thread is held after the locks it takes, so that even then it ends before they
// go.
class p2serial final : public platform::Serial {
    Q_OBJECT
public:
    // Stops the reader thread, then deletes the object.
    struct Retire {
        void operator()(p2serial* port) const;
    };
    using Owner = std::unique_ptr<p2serial, Retire>;

    static Owner make();

    // Applies the P2 line settings and replaces the reader thread with a new, idle one.
    void init();
    // Opens platform port i (from 0); a negative i opens none.
    void portopen(int i);
    // Closes the port and stops the reader thread, at the end of the program.
    void portclose();
    // Stops the current reader thread, if any, and waits until it has ended.
    void stopReader();
    void ackpoll();
    // The frame assembler: one block as read from the port. A block larger than the ring's free
    // room is taken in pieces, cutting frames between them, so no byte is lost or overwritten;
    // it still raises one rxmsec and at most one debugerror.
    void newrxdata(std::string_view block);

    // The current reader thread (none before the first init).
    serialthread* serialthread1() const { return serialthread1_.get(); }

    // Guarded by the assembler's lock while a pass runs.
    rxframe incmd{};
    std::uint8_t inp = 0;
    std::uint8_t outp = 0;
    std::array<std::uint8_t, 256> rxbuff{};
    std::int32_t waitack = 0;

    // UI thread only.
    bool serialopen = false;
    QString portname;
    bool controller = false;

    // A data-available pass is running.
    std::atomic<bool> p2flag{false};

    // The handler of the port's DataAvailable: reads what is waiting unless the reader thread
    // polls or an earlier pass still runs (UI thread).
    void Event_DataAvailable() override;

signals:
    void parseinput(rxframe& frame);
    void newname(const QString& name);
    void debugerror(const QString& text);
    void rxmsec(double microstamp);

protected:
    // The reader thread does the reading while it polls (any thread).
    bool readElsewhere() const override;

private:
    p2serial();
    ~p2serial() override;

    // The reader thread reads through readBlock, as the data-available path does.
    friend class serialthread;

    // Reads everything waiting and hands it to the assembler in one step, so that blocks reach
    // the assembler in the order in which they left the port, whichever path read them. An
    // empty read is handed on only when handOnEmpty is set.
    void readBlock(bool handOnEmpty);
    // Appends bytes until the ring is full; the number of bytes taken.
    std::size_t append(std::string_view bytes);
    // Cuts every complete frame out of the ring, adding the hex of each skipped byte to skipped.
    void cutFrames(QString& skipped);
    std::uint8_t unread() const { return static_cast<std::uint8_t>(inp - outp); }
    std::uint8_t ringAt(std::size_t offset) const;

    std::mutex read_mutex_;       // one read-and-assemble step at a time (readBlock)
    std::mutex assembler_mutex_;  // one pass at a time inside newrxdata
    // Declared after the locks it takes, so that it is joined before they are destroyed.
    std::unique_ptr<serialthread> serialthread1_;
};
