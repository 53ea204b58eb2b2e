#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace fh {

// A list of handlers for one ad event. Handlers are removed by the token Add returned.
// Invoke runs a copy of the list, so a handler may add or remove handlers (or drop the
// ad) while it runs; a handler removed meanwhile, or cleared by Destroy, is not called.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        if (!handler) return 0;
        handlers_.emplace_back(++lastToken_, std::move(handler));
        return lastToken_;
    }
    void Remove(Token token) {
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& entry : copy)
            if (Has(entry.first)) entry.second(args...);
    }

private:
    bool Has(Token token) const {
        return std::any_of(handlers_.begin(), handlers_.end(), [token](const auto& entry) { return entry.first == token; });
    }

    std::vector<std::pair<Token, Handler>> handlers_;
    Token lastToken_ = 0;
};

}  // namespace fh
