#pragma once
// COM for the calls of one scope on this thread (a single-threaded
// apartment, as shell objects and the file dialogs want it), ended with the
// scope when it was started here. A thread that already runs COM, in either
// model, keeps it as it is.

#include <objbase.h>

class CComScope {
public:
    CComScope() : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;
    ~CComScope() { if (SUCCEEDED(m_hr)) CoUninitialize(); }
    // COM can be used here (started now, or running already in any model).
    bool Ready() const { return SUCCEEDED(m_hr) || m_hr == RPC_E_CHANGED_MODE; }
    HRESULT Result() const { return m_hr; }

private:
    HRESULT m_hr;
};

// Releases a COM interface on every way out.
template <class T> class CComPtr {
public:
    CComPtr() = default;
    CComPtr(const CComPtr&) = delete;
    CComPtr& operator=(const CComPtr&) = delete;
    ~CComPtr() { if (m_p) m_p->Release(); }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For the call that hands one out, as void** or as T**.
    void** Out() { return reinterpret_cast<void**>(Put()); }
    T** Put()
    {
        if (m_p) m_p->Release();
        m_p = nullptr;
        return &m_p;
    }

private:
    T* m_p = nullptr;
};
