// Message maps: one static table per class, chained to its base's, routing WM_COMMAND
// notifications by control id and notification code to handlers without arguments.
#pragma once

#include "win/WinDefs.h"
#include "win/WinTypes.h"

// Builds a constant table of control notifications for each class that uses the macros, linked to
// the table of its base class. DECLARE_MESSAGE_MAP goes in the class body, while
// BEGIN_MESSAGE_MAP, the ON_ lines and END_MESSAGE_MAP follow in that order in one source file,
// since the first opens a function and an array that the last closes. The virtual GetMessageMap
// yields the table of an object's own class, and pfnGetBaseMap leads from there to the base.
class CCmdTarget;
using AFX_PMSG = void (CCmdTarget::*)();

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_COMMAND; 0 ends the table
  UINT nCode;     // notification code (BN_CLICKED, EN_CHANGE, LBN_SELCHANGE)
  UINT nID;       // control id
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Leaves the class in protected access, so members declared after it need their own access label.
#define DECLARE_MESSAGE_MAP()                   \
protected:                                      \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { \
    return GetThisMessageMap();                       \
  }                                                   \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
    using ThisClass [[maybe_unused]] = theClass;      \
    using TheBaseClass [[maybe_unused]] = baseClass;  \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, nullptr }                                                                          \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

// The cast compiles only for a void member without arguments, in a class derived from CCmdTarget.
// The trailing comma lets entries follow one another without separators.
#define ON_CONTROL(code, id, memberFxn)                        \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), \
   static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
