// Intrusive reference counting for scene objects (nodes, actions, listeners).
//
// A Ref starts with a count of 0; the first RefPtr that points at it makes it
// 1, and the object deletes itself when the last RefPtr lets go. Always make
// Refs on the heap through a create() factory; never wrap `this` in a RefPtr
// inside a constructor. Main thread only: counts are not atomic.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) delete this;
    }
    int getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int refCount_ = 0;
};

// Owning handle. Converts implicitly from T* (taking a share) and to RefPtr of a
// base class.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { assert(p_); return p_; }
    T& operator*() const { assert(p_); return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swapWith(*this); }

    friend bool operator==(const RefPtr& l, const RefPtr& r) { return l.p_ == r.p_; }
    friend bool operator==(const RefPtr& l, const T* r) { return l.p_ == r; }
    friend bool operator==(const RefPtr& l, std::nullptr_t) { return l.p_ == nullptr; }

private:
    void swapWith(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    T* p_ = nullptr;
};

// dynamic_cast for handles: empty when the object is not a U.
template <class U, class T>
RefPtr<U> dynamicRefCast(const RefPtr<T>& p) { return RefPtr<U>(dynamic_cast<U*>(p.get())); }

// The usual factory body: default-construct a T, run its init(args...), and hand
// back the owning handle, or nullptr when init returns false.
template <class T, class... Args>
RefPtr<T> create(Args&&... args) {
    RefPtr<T> obj(new T());
    if (!obj->init(std::forward<Args>(args)...)) return nullptr;
    return obj;
}

} // namespace eng
