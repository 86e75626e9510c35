#pragma once

#include <windows.h>

#include <dde.h>
#include <ddeml.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "hsHostModel.h"
#include "platform/win32/suWin32ScopedHandles.h"

// The host's DDE image server over DDEML: service "vostrel", topic
// "ImageServer", item "ImageServerItem". The item is one value for the whole
// server: a reply changes it for every conversation, and each conversation
// with an advise link gets the change notice (or, as an option, each
// conversation has a value of its own). Commands are carried out by the host
// model; the reply goes out as a warm link change notice, after the model's
// reply delay and before or after the command's acknowledgement as the
// model's options say. OnModelChanged runs after every command, with the
// command (the window shows the current frame).
class THostImageServer {
public:
    THostImageServer(THostModel& model, HWND window);
    ~THostImageServer();
    THostImageServer(const THostImageServer&) = delete;
    THostImageServer& operator=(const THostImageServer&) = delete;

    bool Start();
    void SendToAll(const std::string& text);
    // The window passes on the messages and timers the server posted to it.
    bool HandleWindowMessage(UINT message, WPARAM wParam);

    std::function<void(const std::string& command)> OnModelChanged;

private:
    // Value is the conversation's own item value, used only when each
    // conversation has one; Changed asks for its next warm-link notice;
    // RefuseNextRequest plays a busy host's first answer to a new value.
    struct TConversation {
        std::string Value;
        bool Changed = false;
        bool RefuseNextRequest = false;
    };
    struct TDelivery {
        HCONV Conversation = nullptr;
        THostResponse Response;
    };

    static HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV conversation, HSZ topic, HSZ item,
                                      HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2);
    HDDEDATA Handle(UINT type, HCONV conversation, HSZ topic, HSZ item, HDDEDATA data);
    HDDEDATA Execute(HCONV conversation, HDDEDATA data);
    HDDEDATA ItemData(HCONV conversation);
    void Deliver(const TDelivery& delivery);
    void ChangeItem(HCONV sender, const std::string& value);
    void Schedule(TDelivery delivery);
    void EndConversation(HCONV conversation);

    static THostImageServer* s_server;

    THostModel& m_model;
    HWND m_window;
    // Declared before the string handles, which must go first.
    TDdeInstance m_instance;
    std::unique_ptr<TDdeString> m_service;
    std::unique_ptr<TDdeString> m_topic;
    std::unique_ptr<TDdeString> m_item;
    std::map<HCONV, TConversation> m_conversations;
    std::string m_value;
    std::map<UINT_PTR, TDelivery> m_deliveries;
    UINT_PTR m_nextDelivery = 1;
};
