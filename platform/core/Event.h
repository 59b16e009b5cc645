#pragma once
// Broadcast events with listeners kept in the order they were added. Adding
// hands back a Connection that removes the listener again; raising with no
// listener does nothing, and a listener may remove itself (or any other)
// while the event is being raised.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct ListenerTable {
    virtual ~ListenerTable() = default;
    virtual void remove(std::uint64_t id) = 0;
};
} // namespace detail

// A removable link to one listener. Copies refer to the same listener;
// disconnecting after the event is gone is harmless.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::ListenerTable> table, std::uint64_t id) : table_(std::move(table)), id_(id) {}

    void disconnect() {
        if (auto table = table_.lock()) table->remove(id_);
        table_.reset();
    }
    bool connected() const { return !table_.expired(); }

private:
    std::weak_ptr<detail::ListenerTable> table_;
    std::uint64_t id_ = 0;
};

// Disconnects when it goes out of scope: for listeners owned by a component.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ~ScopedConnection() { connection_.disconnect(); }
    void disconnect() { connection_.disconnect(); }

private:
    Connection connection_;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : table_(std::make_shared<Table>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection connect(Listener listener) {
        const std::uint64_t id = ++table_->nextId;
        table_->entries.push_back({id, std::move(listener)});
        return Connection{table_, id};
    }

    // Calls the listeners present when raising began, in order, skipping any
    // removed meanwhile. Listeners added during the call wait for the next raise.
    void invoke(Args... args) {
        auto keepAlive = table_;
        const std::size_t count = table_->entries.size();
        ++table_->raising;
        for (std::size_t i = 0; i < count && i < table_->entries.size(); ++i) {
            if (table_->entries[i].id == 0) continue;
            auto listener = table_->entries[i].listener; // survives self-removal
            listener(args...);
        }
        if (--table_->raising == 0) table_->compact();
    }

    void clear() {
        for (auto& e : table_->entries) e.id = 0;
        if (table_->raising == 0) table_->compact();
    }
    std::size_t listenerCount() const {
        return static_cast<std::size_t>(
            std::count_if(table_->entries.begin(), table_->entries.end(), [](const Entry& e) { return e.id != 0; }));
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };
    struct Table : detail::ListenerTable {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        int raising = 0;
        void remove(std::uint64_t id) override {
            for (auto& e : entries)
                if (e.id == id) e.id = 0;
            if (raising == 0) compact();
        }
        void compact() {
            std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
        }
    };
    std::shared_ptr<Table> table_;
};

} // namespace engine
