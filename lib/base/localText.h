// localText: a script text held once. Copies share one reference-counted buffer (null for
// the empty text) and every change detaches first, so a changed copy never changes another.
// The count is atomic: copies may live on different threads; one copy, like a std::u16string,
// is used by one thread at a time.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class localText {
    struct buffer {
        std::atomic<std::uint32_t> references{1};
        std::u16string text;
    };

public:
    using value_type = char16_t;
    using size_type = std::size_t;
    using const_iterator = std::u16string::const_iterator;
    static constexpr size_type npos = std::u16string::npos;

    localText() noexcept = default;
    explicit localText(const std::u16string& text) : held(text.empty() ? nullptr : new buffer{{1}, text}) {}
    explicit localText(std::u16string&& text) : held(text.empty() ? nullptr : new buffer{{1}, std::move(text)}) {}
    localText(const char16_t* text, size_type length) : localText(std::u16string(text, length)) {}
    // An empty text is never shared: its buffer is room kept by its owner.
    localText(const localText& other) noexcept : held(other.empty() ? nullptr : other.held) { take(held); }
    localText(localText&& other) noexcept : held(other.held) { other.held = nullptr; }
    ~localText() { drop(held); }

    localText& operator=(const localText& other) noexcept
    {
        if (other.empty()) {
            clear();
            return *this;
        }
        take(other.held); // first: other may be this
        drop(held);
        held = other.held;
        return *this;
    }
    localText& operator=(localText&& other) noexcept
    {
        if (this != &other) {
            drop(held);
            held = other.held;
            other.held = nullptr;
        }
        return *this;
    }
    // A copy of text; an own buffer keeps its room.
    localText& operator=(const std::u16string& text)
    {
        if (text.empty())
            clear();
        else
            fresh() = text;
        return *this;
    }
    localText& operator=(std::u16string&& text)
    {
        if (text.empty())
            clear();
        else
            fresh() = std::move(text);
        return *this;
    }
    localText& operator=(const char16_t* text) { return *this = std::u16string(text); }

    // Reading, as std::u16string reads.
    const std::u16string& str() const noexcept { return held != nullptr ? held->text : emptyText(); }
    operator const std::u16string&() const noexcept { return str(); }
    size_type size() const noexcept { return held != nullptr ? held->text.size() : 0; }
    size_type length() const noexcept { return size(); }
    bool empty() const noexcept { return held == nullptr || held->text.empty(); }
    size_type capacity() const noexcept { return held != nullptr ? held->text.capacity() : 0; }
    const char16_t* data() const noexcept { return str().data(); }
    const char16_t* c_str() const noexcept { return str().c_str(); }
    const char16_t& operator[](size_type i) const { return str()[i]; }
    const char16_t& front() const { return str().front(); }
    const char16_t& back() const { return str().back(); }
    const_iterator begin() const noexcept { return str().begin(); }
    const_iterator end() const noexcept { return str().end(); }
    const_iterator cbegin() const noexcept { return str().begin(); }
    const_iterator cend() const noexcept { return str().end(); }
    std::u16string substr(size_type position = 0, size_type count = npos) const
    {
        return str().substr(position, count);
    }
    template <typename... A>
    int compare(A&&... a) const
    {
        return str().compare(std::forward<A>(a)...);
    }
    template <typename... A>
    size_type find(A&&... a) const
    {
        return str().find(std::forward<A>(a)...);
    }
    template <typename... A>
    size_type rfind(A&&... a) const
    {
        return str().rfind(std::forward<A>(a)...);
    }
    // A copy of text into this copy's own room where it has enough (no count taken, no buffer
    // made: the room is reused where the text grows), else a shared copy.
    void copyInto(const localText& text)
    {
        if (held != nullptr && held->text.capacity() >= text.size() && !shared())
            held->text.assign(text.str());
        else
            *this = text;
    }
    // True when another copy shares the buffer.
    bool shared() const noexcept { return held != nullptr && held->references.load(std::memory_order_acquire) != 1; }

    // Changing: the buffer is this copy's own first.
    void clear() noexcept
    {
        if (held == nullptr) return;
        if (shared()) {
            drop(held);
            held = nullptr;
        } else {
            held->text.clear();
        }
    }
    // Lets go of the buffer and its room.
    void reset() noexcept
    {
        drop(held);
        held = nullptr;
    }
    template <typename... A>
    localText& assign(A&&... a)
    {
        fresh().assign(std::forward<A>(a)...);
        return *this;
    }
    template <typename... A>
    localText& append(A&&... a)
    {
        own().append(std::forward<A>(a)...);
        return *this;
    }
    localText& operator+=(const localText& text) { return *this += text.str(); }
    localText& operator+=(const std::u16string& text)
    {
        own(text.size()).append(text);
        return *this;
    }
    localText& operator+=(const char16_t* text) { return append(text); }
    localText& prepend(const std::u16string& text); // text put before this one
    localText& operator+=(char16_t c)
    {
        own().push_back(c);
        return *this;
    }
    void push_back(char16_t c) { own().push_back(c); }
    void swap(localText& other) noexcept { std::swap(held, other.held); }
    // The text to change in place, this copy's own (copied when shared, with room for growing
    // by extra at least).
    std::u16string& own(size_type extra = 0)
    {
        if (held == nullptr) {
            held = new buffer;
        } else if (shared()) { // the copy made whole before the shared buffer is let go of
            std::unique_ptr<buffer> copy(new buffer);
            const std::u16string& text = held->text;
            copy->text.reserve(text.size() + std::max(extra, text.size() / 2)); // a short one stays inline
            copy->text.assign(text);
            drop(held);
            held = copy.release();
        }
        return held->text;
    }
    // The text to overwrite whole: this copy's own buffer, its content undefined.
    std::u16string& fresh()
    {
        if (held != nullptr && !shared()) return held->text;
        buffer* made = new buffer; // first: out of memory, this copy stays as it was
        drop(held);
        held = made;
        return held->text;
    }

    // The buffer as one word, for holders that keep texts packed (a list's elements): released
    // hands this copy's reference over, adopted takes it back, shared copies it, textOf reads it.
    void* released() noexcept
    {
        buffer* b = held;
        held = nullptr;
        return b;
    }
    // A copy taking no reference, for a holder that never changes it and hands it back (released)
    // before the lender lets go of it.
    static localText lent(const localText& lender) noexcept
    {
        localText made;
        made.held = lender.held;
        return made;
    }
    static localText adopted(void* word) noexcept
    {
        localText made;
        made.held = static_cast<buffer*>(word);
        return made;
    }
    static localText sharedFrom(const void* word) noexcept
    {
        localText made;
        made.held = static_cast<buffer*>(const_cast<void*>(word));
        take(made.held);
        return made;
    }
    static const std::u16string& textOf(const void* word) noexcept
    {
        return word != nullptr ? static_cast<const buffer*>(word)->text : emptyText();
    }
    static void releasedDrop(void* word) noexcept { drop(static_cast<buffer*>(word)); }

private:
    static const std::u16string& emptyText() noexcept
    {
        static const std::u16string none;
        return none;
    }
    static void take(buffer* b) noexcept
    {
        if (b != nullptr) b->references.fetch_add(1, std::memory_order_relaxed);
    }
    // The last holder deletes without a locked decrement: no other copy is left to take it.
    static void drop(buffer* b) noexcept
    {
        if (b != nullptr && (b->references.load(std::memory_order_acquire) == 1 ||
                             b->references.fetch_sub(1, std::memory_order_acq_rel) == 1))
            delete b;
    }

    buffer* held = nullptr;
};

inline bool operator==(const localText& a, const localText& b) noexcept { return a.str() == b.str(); }
inline bool operator==(const localText& a, const std::u16string& b) noexcept { return a.str() == b; }
inline bool operator==(const std::u16string& a, const localText& b) noexcept { return a == b.str(); }
inline bool operator==(const localText& a, const char16_t* b) { return a.str() == b; }
inline bool operator==(const char16_t* a, const localText& b) { return a == b.str(); }
inline bool operator!=(const localText& a, const localText& b) noexcept { return !(a == b); }
inline bool operator!=(const localText& a, const std::u16string& b) noexcept { return !(a == b); }
inline bool operator!=(const std::u16string& a, const localText& b) noexcept { return !(a == b); }
inline bool operator!=(const localText& a, const char16_t* b) { return !(a == b); }
inline bool operator!=(const char16_t* a, const localText& b) { return !(a == b); }
inline bool operator<(const localText& a, const localText& b) noexcept { return a.str() < b.str(); }

inline std::u16string operator+(const localText& a, const localText& b) { return a.str() + b.str(); }
inline std::u16string operator+(const localText& a, const std::u16string& b) { return a.str() + b; }
inline std::u16string operator+(const std::u16string& a, const localText& b) { return a + b.str(); }
inline std::u16string operator+(const localText& a, const char16_t* b) { return a.str() + b; }
inline std::u16string operator+(const char16_t* a, const localText& b) { return a + b.str(); }
inline std::u16string operator+(const localText& a, char16_t b) { return a.str() + b; }
