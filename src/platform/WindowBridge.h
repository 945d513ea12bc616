#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// One message from a worker to the main window. Data carries a copy of the
// bytes a message refers to (a received frame), so the handler may keep it.
struct LinkMessage {
    std::uint32_t Msg = 0;
    std::int64_t WParam = 0;
    std::int64_t LParam = 0;
    std::uint64_t Generation = 0;
    std::vector<std::uint8_t> Data;
};

// Carries messages from worker threads to the main window's dispatcher, as
// posted messages (queued, the sender goes on) or sent messages (the sender
// waits until the handler has returned). Every message belongs to a
// generation that its link opens and releases; a released generation's
// messages are dropped and its waiting senders are let go, so closing a link
// never waits for a worker that waits for the main thread.
//
// Lives on the main thread and must outlive the links that use it.
class WindowBridge : public QObject {
public:
    using Dispatcher = std::function<void(const LinkMessage&)>;

    explicit WindowBridge(Dispatcher dispatch, QObject* parent = nullptr);
    ~WindowBridge() override;

    // Main thread. Generations are never reused.
    [[nodiscard]] std::uint64_t OpenGeneration();
    // Main thread. Drops the generation's queued messages when they come up
    // and lets go every sender waiting on it.
    void ReleaseGeneration(std::uint64_t generation);
    [[nodiscard]] bool IsLive(std::uint64_t generation) const;

    // Any thread; returns at once.
    void Post(LinkMessage message);
    // As Post, but delivered even after its generation is released: a link's
    // last word about its own close.
    void PostFinal(LinkMessage message);
    // Any thread. Waits until the main thread has handled the message (true),
    // or until its generation is released (false), watching for the end for
    // spin before it sleeps. Called on the main thread it dispatches directly,
    // after the messages queued before it.
    [[nodiscard]] bool Send(LinkMessage message);
    [[nodiscard]] bool Send(LinkMessage message, std::chrono::microseconds spin);

    // Messages queued and not yet handled.
    [[nodiscard]] std::size_t PendingCount() const;

protected:
    bool event(QEvent* event) override;

private:
    struct Ticket {
        bool Done = false;
    };
    struct Entry {
        LinkMessage Message;
        std::shared_ptr<Ticket> Ticket_;
        bool Final = false;
    };

    void Enqueue(Entry entry);
    bool HandleNext();

    Dispatcher Dispatch_;
    // Guards Queue_, Live_, NextGeneration_ and every ticket's Done flag.
    mutable std::mutex Mutex_;
    // Wakes senders when a ticket is done or a generation is released.
    std::condition_variable Handled_;
    std::deque<Entry> Queue_;
    std::set<std::uint64_t> Live_;
    std::uint64_t NextGeneration_ = 1;
};
