#pragma once
// One writer for a store: request threads hand it their writes and wait, and it commits every
// write waiting at that moment in one transaction, so a hundred posts cost one flush to disk
// instead of a hundred. A write is answered only after the transaction holding it is committed;
// one that fails, or that sat in a transaction that failed, is answered with its error and was
// never stored.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace server {

template <class Write>
class GroupCommit {
public:
    struct Pending {
        Write write;
        std::int64_t result = 0;  // what the write answers (a new row's id), set by the batch
        std::exception_ptr error; // set by the batch for a write that could not be stored
        bool done = false;
        // Its own, so a commit wakes the writes it answers and not the ones queued for the next.
        std::condition_variable answered;
    };
    // Stores the whole batch in one transaction and sets each write's result or error. Throwing
    // means the transaction did not commit: every write of the batch fails with that.
    using CommitBatch = std::function<void(std::vector<Pending*>& batch)>;

    explicit GroupCommit(CommitBatch commit, std::size_t maxBatch = 512)
        : commit_(std::move(commit)), maxBatch_(maxBatch), thread_([this] { run(); }) {}

    // Writes already handed in are still committed and answered.
    ~GroupCommit() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Returns once `write` is committed; throws its error when it was not.
    std::int64_t submit(Write write) {
        Pending p{std::move(write), 0, nullptr, false, {}};
        std::unique_lock lock(mutex_);
        queue_.push_back(&p);
        if (queue_.size() == 1) wake_.notify_one();
        p.answered.wait(lock, [&] { return p.done; });
        if (p.error) std::rethrow_exception(p.error);
        return p.result;
    }

private:
    void run() {
        std::vector<Pending*> batch;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                while (!queue_.empty() && batch.size() < maxBatch_) {
                    batch.push_back(queue_.front());
                    queue_.pop_front();
                }
            }
            // Writes that come in while this batch commits wait for the next one.
            try {
                commit_(batch);
            } catch (...) {
                const std::exception_ptr failed = std::current_exception();
                for (Pending* p : batch) p->error = failed;
            }
            {
                std::lock_guard lock(mutex_);
                for (Pending* p : batch) {
                    p->done = true;
                    p->answered.notify_one();
                }
            }
            batch.clear();
        }
    }

    CommitBatch commit_;
    std::size_t maxBatch_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending*> queue_;
    bool stopping_ = false;
    std::thread thread_; // last: it starts once everything above is ready
};

} // namespace server
