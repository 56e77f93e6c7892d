/*
 * Sets or clears the accessible name and description that the system annotation service reports
 * for a control's client object. Each call brings COM up for its own duration and creates the
 * service in-process.
 */
#include "ui/AccessibleName.h"

#include "framework/ComScope.h"

#include <oleacc.h>

namespace {

bool Annotations(CComPtr<IAccPropServices>& services)
{
    return SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                      services.Out()));
}

} // namespace

bool AnnotateAccessible(HWND control, const wchar_t* name, const wchar_t* description)
{
    const CComScope com;
    CComPtr<IAccPropServices> services;
    if (!com.Ready() || !Annotations(services)) return false;
    // The result reflects the name alone. The description is tried only after the name is set, and
    // a failure there is ignored.
    const bool named =
        SUCCEEDED(services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name));
    if (named && description)
        services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION, description);
    return named;
}

void ClearAccessibleAnnotation(HWND control)
{
    const CComScope com;
    CComPtr<IAccPropServices> services;
    if (!com.Ready() || !Annotations(services)) return;
    MSAAPROPID props[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
    // Removes both properties in one call; the count 2 matches the array.
    services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, props, 2);
}
