#include "host/suPluginInterface.h"

#include "host/suDibCodec.h"

namespace {
constexpr char kService[] = "vostrel";
constexpr char kTopic[] = "ImageServer";
constexpr char kItem[] = "ImageServerItem";
constexpr char kServiceApplication[] = "vostrel";
constexpr char kConnectError[] = "Could not create DDE-connection to host-application! Quelmar not running.";
// The longest single wait for the next message; a reply is taken as soon as
// it arrives, this only bounds how long a closed conversation goes unnoticed.
constexpr uint32_t kWaitSliceMs = 10;
} // namespace

const char* const kErrorConnectionClosed = "The DDE-connection to Quelmar was closed.";

// Notices and the close event arrive through the event loop, so a handler
// here only runs while some wait or the main loop handles messages.
TPluginInterface::TPluginInterface(const TPlatform& platform)
    : m_platform(platform), m_conversation(platform.NewDdeChannel()) {
    m_conversation->OnChange = [this](const std::string& data) {
        ReplyReceived(ReplyTextFromItemData(data));
    };
    m_conversation->OnClose = [this] { ConversationClosed(); };
}

TPluginInterface::~TPluginInterface() {
    m_conversation->OnChange = nullptr;
    m_conversation->OnClose = nullptr;
    m_conversation->CloseLink();
}

// Each failed step shows the message once. When no server answers, the host
// program is started once by its name and the conversation tried once more.
// A host that refuses the advise link could never deliver a reply, so that
// counts as a failed connection rather than leaving every command waiting;
// the conversation is closed again so that later commands fail at once.
bool TPluginInterface::Connect() {
    bool ok = true;
    if (!m_conversation->SetLink(kService, kTopic)) {
        m_platform.MessageBox->Show(kConnectError, TMessageIcon::Error);
        ok = false;
    }
    m_platform.EventLoop->ProcessMessages();
    bool open = m_conversation->OpenLink();
    if (!open && m_platform.ProcessStarter->Start(kServiceApplication))
        open = m_conversation->OpenLink();
    if (open && !m_conversation->StartAdvise(kItem)) {
        m_conversation->CloseLink();
        open = false;
    }
    if (!open) {
        m_platform.MessageBox->Show(kConnectError, TMessageIcon::Error);
        ok = false;
    } else {
        m_wasOpen = true;
        std::string data;
        if (m_conversation->Request(kItem, data))
            ReplyReceived(ReplyTextFromItemData(data));
    }
    Done = true;
    return ok;
}

// A notice already waiting is handled before the command goes out, and is
// read against the new command. The wait then turns the message loop, waiting
// at most a slice at a time for the next message, until the reply was parsed
// or the conversation closed; there is no time-out, as a host may take long.
// The conversation is polled as well, because a host's close is not always
// announced, and only after the messages were handled, so that a reply sent
// just before the close still counts.
void TPluginInterface::SendCommand(const std::string& text) {
    PendingCommand = text;
    Done = false;
    Succeeded = false;
    IEventLoop& loop = *m_platform.EventLoop;
    loop.ProcessMessages();
    if (!m_conversation->Execute(text)) {
        Done = true;
        // A link that never opened keeps its reply: the connection message
        // has been shown already.
        if (m_wasOpen)
            LastReply = kErrorConnectionClosed;
        return;
    }
    while (!Done) {
        loop.WaitForMessage(kWaitSliceMs);
        loop.ProcessMessages();
        if (!Done && !m_conversation->IsOpen())
            ConversationClosed();
    }
}

bool TPluginInterface::QueryNumber(const char* command, const int32_t& field, int32_t& n) {
    SendCommand(command);
    n = field;
    return Succeeded;
}

bool TPluginInterface::GetFrameCount(int32_t& n) {
    return QueryNumber("GETFRAMECOUNT", FrameCount, n);
}

bool TPluginInterface::GetCurrentFrameNumber(int32_t& n) {
    return QueryNumber("GETCURRENTFRAMENUMBER", CurrentFrame, n);
}

bool TPluginInterface::GetCurrentFgColor(int32_t& n) {
    return QueryNumber("GETCURRENTFGCOLOR", FgColor, n);
}

bool TPluginInterface::GetCurrentProject(int32_t& n) {
    return QueryNumber("GETCURRENTPROJECT", CurrentProjectNumber, n);
}

bool TPluginInterface::GetPalettesEqual(bool& b) {
    SendCommand("PALETTESEQUAL");
    b = PalettesEqual;
    return Succeeded;
}

bool TPluginInterface::GetCurrentFileName(std::string& s) {
    SendCommand("GETCURRENTFILENAME");
    s = CurrentFileName;
    return Succeeded;
}

bool TPluginInterface::GetCurrentDelay(int32_t& n) {
    return QueryNumber("GETCURRENTDELAY", CurrentDelay, n);
}

bool TPluginInterface::GotoFrame(int32_t n) {
    SendCommand("GOTOFRAME(" + std::to_string(n) + ")");
    return Succeeded;
}

// The host puts the frame on the clipboard before it replies; after a failed
// reply the clipboard holds nothing of ours and is not read.
bool TPluginInterface::FetchFrame() {
    SendCommand("SENDFRAME");
    if (!Succeeded)
        return false;
    ReadFrameFromClipboard(LastReply);
    return LastReply.empty();
}

bool TPluginInterface::PushFrame() {
    WriteFrameToClipboard(LastReply);
    if (!LastReply.empty())
        return false;
    return ReceiveFrame();
}

// The host takes what the clipboard holds as its current frame.
bool TPluginInterface::ReceiveFrame() {
    SendCommand("RECEIVEFRAME");
    return Succeeded;
}

void TPluginInterface::WriteFrameToClipboard(std::string& error) {
    error.clear();
    const size_t size = DibBlockSize(Frame.Width(), Frame.Height());
    if (size == 0 || Frame.PixelData() == nullptr) {
        error = kErrorNoMemory;
        return;
    }
    const TClipboardStatus status = m_platform.Clipboard->PutBlock(
        kClipboardFormatDib, size, [this](uint8_t* block, size_t) { EncodeDib(Frame, block); });
    if (status == TClipboardStatus::CannotOpen)
        error = kErrorCannotOpenClipboard;
    else if (status != TClipboardStatus::Ok)
        error = kErrorNoMemory;
}

void TPluginInterface::ReadFrameFromClipboard(std::string& error) {
    error.clear();
    const TClipboardStatus status =
        m_platform.Clipboard->GetBlock(kClipboardFormatDib, [&](const uint8_t* block, size_t size) {
            error = DecodeDib(block, size, Frame);
        });
    if (status == TClipboardStatus::NoData)
        error = kErrorNoImageData;
    else if (status == TClipboardStatus::CannotOpen)
        error = kErrorCannotOpenClipboard;
    else if (status == TClipboardStatus::NoMemory)
        error = kErrorNoMemory;
}

// Runs for every notice on the item, with or without a command pending.
void TPluginInterface::ReplyReceived(const std::string& text) {
    LastReply = text;
    const THostReplyOutcome outcome = ParseHostReply(PendingCommand, text, *this);
    if (outcome.ExitRequested)
        m_platform.EventLoop->RequestExit();
    Succeeded = outcome.Succeeded;
    if (!outcome.Empty)
        PendingCommand.clear();
    Done = true;
}

// A waiting command ends as a failure and keeps its pending text; the
// conversation is not reopened, so every later command fails at once. A
// failed command names the closed connection: the previous reply ("OK" to the
// last push, say) or the empty text of a clipboard write that worked would
// tell the user nothing, or the opposite of what happened.
void TPluginInterface::ConversationClosed() {
    if (!Done)
        LastReply = kErrorConnectionClosed;
    Done = true;
    m_conversation->CloseLink();
}

// False once the host ended the conversation, or its program is gone: no
// later command can reach it.
bool TPluginInterface::IsOpen() {
    return m_conversation->IsOpen();
}
