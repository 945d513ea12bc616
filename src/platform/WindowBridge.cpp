#include "platform/WindowBridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <chrono>
#include <thread>

namespace {
constexpr std::chrono::microseconds SendSpinWait{300};
const QEvent::Type WakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

WindowBridge::WindowBridge(Dispatcher dispatch, QObject* parent)
    : QObject(parent), Dispatch_(std::move(dispatch)) {}

WindowBridge::~WindowBridge() {
    std::lock_guard lock(Mutex_);
    Live_.clear();
    Queue_.clear();
    Handled_.notify_all();
}

std::uint64_t WindowBridge::OpenGeneration() {
    std::lock_guard lock(Mutex_);
    const auto generation = NextGeneration_++;
    Live_.insert(generation);
    return generation;
}

void WindowBridge::ReleaseGeneration(std::uint64_t generation) {
    std::lock_guard lock(Mutex_);
    Live_.erase(generation);
    Handled_.notify_all();
}

bool WindowBridge::IsLive(std::uint64_t generation) const {
    std::lock_guard lock(Mutex_);
    return Live_.contains(generation);
}

std::size_t WindowBridge::PendingCount() const {
    std::lock_guard lock(Mutex_);
    return Queue_.size();
}

void WindowBridge::Enqueue(Entry entry) {
    {
        std::lock_guard lock(Mutex_);
        Queue_.push_back(std::move(entry));
    }
    // One wake per message keeps them in order with nested event loops.
    QCoreApplication::postEvent(this, new QEvent(WakeEvent));
}

void WindowBridge::Post(LinkMessage message) {
    if (!IsLive(message.Generation))
        return;
    Enqueue({std::move(message), nullptr, false});
}

void WindowBridge::PostFinal(LinkMessage message) {
    Enqueue({std::move(message), nullptr, true});
}

bool WindowBridge::Send(LinkMessage message) {
    return Send(std::move(message), SendSpinWait);
}

bool WindowBridge::Send(LinkMessage message, std::chrono::microseconds spin) {
    if (QThread::currentThread() == thread()) {
        // What the links said before it comes first: a lost-reply report
        // posted before a late reply is read keeps its place.
        while (HandleNext()) {
        }
        if (!IsLive(message.Generation))
            return false;
        Dispatch_(message);
        return true;
    }
    auto ticket = std::make_shared<Ticket>();
    const auto generation = message.Generation;
    {
        std::lock_guard lock(Mutex_);
        if (!Live_.contains(generation))
            return false;
    }
    Enqueue({std::move(message), ticket, false});
    const auto over = [&] { return ticket->Done || !Live_.contains(generation); };
    // The handler usually returns within tens of microseconds: watching for
    // that a while spares the sender a wake-up, which on a busy machine
    // costs more than the handling.
    const auto spinEnd = std::chrono::steady_clock::now() + spin;
    while (std::chrono::steady_clock::now() < spinEnd) {
        std::this_thread::yield();
        std::lock_guard lock(Mutex_);
        if (over())
            return ticket->Done;
    }
    std::unique_lock lock(Mutex_);
    Handled_.wait(lock, over);
    return ticket->Done;
}

bool WindowBridge::event(QEvent* event) {
    if (event->type() != WakeEvent)
        return QObject::event(event);
    // Everything queued so far: a nested loop does not see wakes posted
    // before it started, but it does take their messages here.
    while (HandleNext()) {
    }
    return true;
}

bool WindowBridge::HandleNext() {
    Entry entry;
    {
        std::lock_guard lock(Mutex_);
        if (Queue_.empty())
            return false;
        entry = std::move(Queue_.front());
        Queue_.pop_front();
        if (!entry.Final && !Live_.contains(entry.Message.Generation)) {
            if (entry.Ticket_)
                Handled_.notify_all();
            return true;
        }
    }
    // Lets the sender go even when the handler throws.
    struct Release {
        WindowBridge& Bridge;
        Ticket* Ticket_;
        ~Release() {
            if (!Ticket_)
                return;
            std::lock_guard lock(Bridge.Mutex_);
            Ticket_->Done = true;
            Bridge.Handled_.notify_all();
        }
    } release{*this, entry.Ticket_.get()};
    // The handler may run a nested event loop that handles later messages.
    Dispatch_(entry.Message);
    return true;
}
