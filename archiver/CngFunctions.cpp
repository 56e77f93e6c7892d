/*
 * Loads bcrypt.dll once per object and resolves each CNG entry point the class exposes into its
 * function-pointer members. Callers use those pointers only after Load has returned true. The
 * destructor releases the module, after which every pointer dangles.
 */
#include "archiver/CngFunctions.h"

namespace {

template <typename F>
bool Find(HMODULE module, const char* name, F& f)
{
    // GetProcAddress gives a generic FARPROC; going through void* turns it into the exact
    // decltype'd pointer type F. The result is null when the export is absent.
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return f != nullptr;
}

} // namespace

CngFunctions::~CngFunctions()
{
    if (m_module) FreeLibrary(m_module);
}

bool CngFunctions::Load()
{
    if (m_module) return true;
    // From the system folder only, never from beside the program.
    m_module = LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!m_module) return false;
    // The && chain stops at the first export that is missing, so the pointers after it stay null
    // and Load returns false.
    return Find(m_module, "BCryptOpenAlgorithmProvider", OpenAlgorithmProvider) &&
           Find(m_module, "BCryptCloseAlgorithmProvider", CloseAlgorithmProvider) &&
           Find(m_module, "BCryptGetProperty", GetProperty) && Find(m_module, "BCryptSetProperty", SetProperty) &&
           Find(m_module, "BCryptDeriveKeyPBKDF2", DeriveKeyPBKDF2) &&
           Find(m_module, "BCryptGenerateSymmetricKey", GenerateSymmetricKey) &&
           Find(m_module, "BCryptDestroyKey", DestroyKey) && Find(m_module, "BCryptEncrypt", Encrypt) &&
           Find(m_module, "BCryptCreateHash", CreateHash) && Find(m_module, "BCryptHashData", HashData) &&
           Find(m_module, "BCryptFinishHash", FinishHash) && Find(m_module, "BCryptDestroyHash", DestroyHash);
}
