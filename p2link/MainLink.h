#pragma once

class p2serial;

// The one road from the P2 link to the serial port object: the main window's single shared
// instance and its control p2serial1. The frame writer, the port chooser and the reader thread
// take the port from here each time they need it and keep no reference of their own.
//
// The application installs the accessor of its main window at start-up; tests of the link
// install a small host of their own.
class MainLink {
public:
    virtual p2serial* p2serial1() = 0;

    // The main window's shared instance, made on first use (and already that window while it
    // is being built).
    static MainLink& main();
    static void install(MainLink& (*accessor)());

protected:
    // A host goes only through its own release step, which stops the reader thread first.
    virtual ~MainLink() = default;
};
