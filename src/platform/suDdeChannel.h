#pragma once

#include <functional>
#include <string>

// One DDE client conversation with one watched item; strings in the Windows
// ANSI code page.
// - SetLink names service and topic without opening anything; false when the
//   DDE layer cannot be set up at all. OpenLink opens that conversation; false
//   when no server answers. CloseLink ends it (no event fires).
// - IsOpen is true while the conversation is open and false once either side
//   ended it; waits poll it, because a closed conversation is not always
//   announced.
// - StartAdvise starts a warm advise link on the item (the server sends change
//   notices without data); false when refused or not open. From then on each
//   notice leads to exactly one OnChange with the item's value, fetched by the
//   channel itself.
// - Request fetches an item's current value; false when the request failed.
// - Execute sends the command text and a terminating NUL as an asynchronous
//   execute transaction; false only when refused at once (no open
//   conversation); true says nothing about the server's answer.
// - Values are handed over as raw bytes, possibly with a terminating NUL.
// - OnChange and OnClose run from IEventLoop::ProcessMessages, never inside
//   the system's DDE callback, so handlers may start further transactions.
class IDdeChannel {
public:
    virtual ~IDdeChannel() = default;

    virtual bool SetLink(const std::string& service, const std::string& topic) = 0;
    virtual bool OpenLink() = 0;
    virtual void CloseLink() = 0;
    virtual bool IsOpen() = 0;

    virtual bool StartAdvise(const std::string& item) = 0;
    virtual bool Request(const std::string& item, std::string& data) = 0;
    virtual bool Execute(const std::string& command) = 0;

    std::function<void(const std::string& data)> OnChange;
    std::function<void()> OnClose;
};
