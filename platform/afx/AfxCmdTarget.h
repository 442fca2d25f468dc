// CCmdTarget: the root of everything that has a message map.
#pragma once

#include "afx/AfxMsgMap.h"

class CCmdTarget {
public:
  virtual ~CCmdTarget() = default;

  // Runs the handler that the message map (or a base's) names for this notification; false
  // when no entry matches.
  bool OnCmdMsg(UINT id, UINT code);

protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};
