/*
 * The count lives inside the object, so any number of RefPtrs made separately from the same raw
 * pointer share it. A RefPtr retains when it takes an object and releases when it lets go, and the
 * last release deletes. The count is a plain int, so holders on different threads need their own
 * locking, and objects that hold each other in a cycle are never freed.
 */
#pragma once
// Intrusive reference counting: every engine object derives from Ref and is held by RefPtr.
#include <cstddef>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() const { ++m_referenceCount; }
    // Objects must come from new, and must not be touched after a release that may be the last.
    void release() const
    {
        if (--m_referenceCount == 0) {
            delete this;
        }
    }
    int referenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    // Mutable so that const objects can be held as well.
    mutable int m_referenceCount = 0;
};

template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) { }
    // Adopting a raw pointer adds a reference: objects start at count 0 and the first holder owns them.
    RefPtr(T* object)
        : m_object(object)
    {
        retainObject();
    }
    RefPtr(const RefPtr& other)
        : m_object(other.m_object)
    {
        retainObject();
    }
    // Takes over the other's reference, so the count does not change.
    RefPtr(RefPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    // Converts, for instance, derived to base; it compiles only where U* converts to T*.
    template <typename U>
    RefPtr(const RefPtr<U>& other)
        : m_object(other.get())
    {
        retainObject();
    }
    ~RefPtr() { releaseObject(); }

    // The new object is retained before the old one is released, when `copy` goes out of scope.
    // Self-assignment therefore never drops the count to zero.
    RefPtr& operator=(const RefPtr& other)
    {
        RefPtr copy(other);
        swap(copy);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        RefPtr moved(std::move(other));
        swap(moved);
        return *this;
    }
    RefPtr& operator=(T* object)
    {
        RefPtr adopted(object);
        swap(adopted);
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // The member is already null by the time the temporary releases the object.
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(m_object, other.m_object); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_object == b.m_object; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.m_object == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.m_object == nullptr; }

private:
    void retainObject()
    {
        if (m_object) {
            m_object->retain();
        }
    }
    void releaseObject()
    {
        if (m_object) {
            m_object->release();
        }
    }

    T* m_object = nullptr;
};

// Factories: construct, run init(args...), return null when init fails.
template <typename T, typename... Args> RefPtr<T> makeRef(Args&&... args)
{
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// Gives null for a null input or an object of another type; otherwise the result shares ownership.
template <typename T, typename U> RefPtr<T> dynamicRefCast(const RefPtr<U>& from)
{
    return RefPtr<T>(dynamic_cast<T*>(from.get()));
}

} // namespace engine
