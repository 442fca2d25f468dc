// CCmdTarget: walks the message maps from the most derived class to the root.
#include "afx/AfxCmdTarget.h"

// Command handlers are found in tables chained through base-map functions; this root table holds
// only the zero terminator and names no base, so a search ends here.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
  return GetThisMessageMap();
}

bool CCmdTarget::OnCmdMsg(UINT id, UINT code) {
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage != 0; ++e) {
      if (e->nMessage == WM_COMMAND && e->nCode == code && e->nID == id) {
        (this->*(e->pfn))();
        // Stopping at the first match lets a derived class's entry override a base's for the same
        // id and code.
        return true;
      }
    }
  }
  return false;
}
