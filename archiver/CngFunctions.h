#pragma once
// The system's CNG functions, looked up when a call first encrypts with AES.
// Linked the usual way, bcrypt.dll (which under Wine brings its own
// libraries along) would load and unload with every call of this library,
// and that cost more than a whole small append.

#include <windows.h>
#include <bcrypt.h>

class CngFunctions {
public:
    CngFunctions() = default;
    ~CngFunctions();
    CngFunctions(const CngFunctions&) = delete;
    CngFunctions& operator=(const CngFunctions&) = delete;

    // False when the library or one of the functions is missing.
    bool Load();

    decltype(&BCryptOpenAlgorithmProvider) OpenAlgorithmProvider = nullptr;
    decltype(&BCryptCloseAlgorithmProvider) CloseAlgorithmProvider = nullptr;
    decltype(&BCryptGetProperty) GetProperty = nullptr;
    decltype(&BCryptSetProperty) SetProperty = nullptr;
    decltype(&BCryptDeriveKeyPBKDF2) DeriveKeyPBKDF2 = nullptr;
    decltype(&BCryptGenerateSymmetricKey) GenerateSymmetricKey = nullptr;
    decltype(&BCryptDestroyKey) DestroyKey = nullptr;
    decltype(&BCryptEncrypt) Encrypt = nullptr;
    decltype(&BCryptCreateHash) CreateHash = nullptr;
    decltype(&BCryptHashData) HashData = nullptr;
    decltype(&BCryptFinishHash) FinishHash = nullptr;
    decltype(&BCryptDestroyHash) DestroyHash = nullptr;

private:
    HMODULE m_module = nullptr;
};
