#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <memory>
#include <shared_mutex>
#include <string>

#include "platform/SystemPorts.h"

class QSocketNotifier;

namespace platform {

// A serial port over a POSIX descriptor and termios.
//
// Line settings use the codes the original framework published: Baud 12 = 38400, 13 = 57600;
// Bits 3 = 8 data bits; Parity 0 none, 1 odd, 2 even; Stop 0 = 1 stop bit, 2 = 2 stop bits.
// The port runs raw (no echo, no line discipline), with CLOCAL and CREAD. A setting changed
// while the port is open takes effect at once.
//
// Threads: Open, Close, the setters and DataAvailable belong to the UI thread. ReadAll, Write
// and waitReadable may be called from any thread, also while the UI thread closes the port.
//
// DataAvailable (the virtual Event_DataAvailable) is raised on the UI thread when bytes are
// waiting. When the handler leaves them waiting (another thread reads the port), it is not
// raised again until someone reads the port or calls rearmDataAvailable, so it never fires in
// a loop. While readElsewhere() says that another thread reads, it stays quiet until
// rearmDataAvailable: the UI thread is not woken for every block that thread takes. A port
// that disappears while open (hang-up, I/O error) goes quiet: reads give nothing and nothing
// is raised, until the port is closed and opened again.
class Serial : public QObject {
    Q_OBJECT
public:
    explicit Serial(QObject* parent = nullptr);
    ~Serial() override;

    int Baud() const { return baud_; }
    int Bits() const { return bits_; }
    int Parity() const { return parity_; }
    int Stop() const { return stop_; }
    bool XON() const { return xon_; }
    bool CTS() const { return cts_; }
    bool DTR() const { return dtr_; }
    void setBaud(int code);
    void setBits(int code);
    void setParity(int code);
    void setStop(int code);
    void setXON(bool on);
    void setCTS(bool on);
    void setDTR(bool on);

    // The port that the next Open opens.
    void setSerialPort(const SerialPortInfo& port);
    const SerialPortInfo& SerialPort() const { return port_; }

    // Opens the port with the current settings; true when it opened.
    bool Open();
    // Closes the port; harmless when none is open.
    void Close();
    bool isOpen() const;

    // Writes all of bytes; with no port open it writes nothing and reports nothing.
    void Write(const std::string& bytes);
    // Every byte waiting, without blocking; empty when none is waiting or no port is open.
    std::string ReadAll();

    // Waits until bytes are waiting on the port, wakeFd becomes readable (pass -1 for none)
    // or the timeout passes. True when bytes are waiting. With no (live) port it just waits
    // on wakeFd, so a caller that loops on it never spins.
    bool waitReadable(int wakeFd, std::chrono::milliseconds timeout);

    // Lets DataAvailable fire again for bytes that are waiting. Any thread.
    void rearmDataAvailable();

protected:
    virtual void Event_DataAvailable() {}
    // True while another thread does the reading of this port (asked from any thread).
    // Meanwhile DataAvailable stays quiet: the port does not wake the UI thread for bytes that
    // the other reader takes, and reads do not ask for DataAvailable back. Whoever ends that
    // reading calls rearmDataAvailable, and DataAvailable takes over whatever is waiting.
    virtual bool readElsewhere() const { return false; }

private:
    void applySettings();

    // Defined in Serial.cpp: the open line (SerialLine), the saved settings and the notifiers.
    struct Port;
    std::unique_ptr<Port> p_;
    SerialPortInfo port_;
    int baud_ = 13;
    int bits_ = 3;
    int parity_ = 0;
    int stop_ = 0;
    bool xon_ = false;
    bool cts_ = false;
    bool dtr_ = false;
};

} // namespace platform
