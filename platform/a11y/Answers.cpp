// Answering readers from the newest copy of the tree, as the accessibility bus's interfaces
// define the calls (Accessible, Application, Component, Text, EditableText, Action, Selection,
// Image, and the properties of each), and sending events as their signals. Requests that change
// something become input for the program's thread (Actions.h); they are answered at once with
// whether they could be made.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "a11y/Actions.h"
#include "a11y/Bridge.h"
#include "win/Utf.h"
#include "window/Desktop.h"

namespace platform::a11y {
namespace {

// Keeps its trailing dot, so that cutting it off an interface name leaves the bare word that
// Answer compares, such as "Text" from "org.a11y.atspi.Text".
constexpr std::string_view kPrefix = "org.a11y.atspi.";
// Stands for "no object" in a reference. WriteRef sends it for a negative index, and WriteParent
// sends it for the root while no desktop is known.
constexpr const char* kNullPath = "/org/a11y/atspi/null";

// The switch has no default label, so a compiler that warns about enums can point out a Role left
// out here. Such a value would be told as "unknown".
const char* RoleName(Role role) {
  switch (role) {
    case Role::Alert:
      return "alert";
    case Role::Dialog:
      return "dialog";
    case Role::Frame:
      return "frame";
    case Role::Image:
      return "image";
    case Role::Label:
      return "label";
    case Role::List:
      return "list";
    case Role::ListItem:
      return "list item";
    case Role::Panel:
      return "panel";
    case Role::PushButton:
      return "push button";
    case Role::Application:
      return "application";
    case Role::Entry:
      return "entry";
  }
  return "unknown";
}

// Ties a bit of Node::interfaces to the name readers know it by. The same bits gate the dispatch
// in Answerer::Answer, so what GetInterfaces lists and what a node answers stay in step as long as
// both use the same pairs.
struct InterfaceName {
  unsigned bit;
  const char* name;
};
constexpr InterfaceName kInterfaces[] = {
    {kApplication, "org.a11y.atspi.Application"},
    {kComponent, "org.a11y.atspi.Component"},
    {kText, "org.a11y.atspi.Text"},
    {kEditableText, "org.a11y.atspi.EditableText"},
    {kAction, "org.a11y.atspi.Action"},
    {kSelection, "org.a11y.atspi.Selection"},
    {kImage, "org.a11y.atspi.Image"},
};

// Coordinates: the desktop's (where the display tells the window's place), the window's, or
// relative to the parent.
constexpr std::uint32_t kCoordsWindow = 1;
// With this value BoxOf subtracts the parent's box itself. Other values go on to Shown as they
// came in the call.
constexpr std::uint32_t kCoordsParent = 2;

// One reply being written.
class Writer {
public:
  Writer(const SdBus& sd, sd_bus_message* m) : m_sd(sd), m_m(m) {}
  // For 's' the call takes the character pointer itself, while for the number types it takes a
  // pointer to the value.
  void Str(const std::string& s) { m_sd.sd_bus_message_append_basic(m_m, 's', s.c_str()); }
  void Int(int i) {
    const std::int32_t v = i;
    m_sd.sd_bus_message_append_basic(m_m, 'i', &v);
  }
  void Uint(std::uint32_t u) { m_sd.sd_bus_message_append_basic(m_m, 'u', &u); }
  void Bool(bool b) {
    // sd-bus reads a 'b' through a pointer to int, so a pointer to the one-byte bool would make it
    // read past the variable.
    const int v = b ? 1 : 0;
    m_sd.sd_bus_message_append_basic(m_m, 'b', &v);
  }
  void Short(std::int16_t n) { m_sd.sd_bus_message_append_basic(m_m, 'n', &n); }
  void Double(double d) { m_sd.sd_bus_message_append_basic(m_m, 'd', &d); }
  void Ref(const std::string& name, const std::string& path) {
    // The type string "(so)" opens and closes the struct by itself, so no Open or Close belongs
    // around this call.
    m_sd.sd_bus_message_append(m_m, "(so)", name.c_str(), path.c_str());
  }
  void Open(char type, const char* contents) {
    m_sd.sd_bus_message_open_container(m_m, type, contents);
  }
  void Close() { m_sd.sd_bus_message_close_container(m_m); }

private:
  const SdBus& m_sd;
  sd_bus_message* m_m;
};

// Answers one call and is then thrown away: Answer finds the node by the call's path, picks the
// handler by interface, and the handler picks by member. Results follow sd-bus's convention for
// handlers: negative is an error, 0 means not handled here, and positive means a reply went out.
// What must outlast the call, such as the application's number, lives in Bridge.
class Answerer {
public:
  // Dereferences the tree at once, so the caller has to check that there is one. The tree is held
  // by reference and must stay in place until the answer is written.
  Answerer(Bridge& b, sd_bus_message* call) : m_b(b), m_call(call), m_tree(*b.tree) {}

  int Answer() {
    const char* path = m_b.sd.sd_bus_message_get_path(m_call);
    const char* interface = m_b.sd.sd_bus_message_get_interface(m_call);
    const char* member = m_b.sd.sd_bus_message_get_member(m_call);
    // Signals, replies and errors are left alone with 0: only a method call may be replied to.
    std::uint8_t type = 0;
    m_b.sd.sd_bus_message_get_type(m_call, &type);
    if (type != SD_BUS_MESSAGE_METHOD_CALL || !path || !member) return 0;
    // A reader can still hold the path of an object that a newer copy of the tree no longer has.
    // It gets an error naming the path instead of an answer from some other node. From here on
    // m_node is a valid index, which N() relies on.
    m_node = m_tree.Find(path);
    if (m_node < 0) {
      return m_b.sd.sd_bus_reply_method_errorf(m_call, "org.freedesktop.DBus.Error.UnknownObject",
                                               "%s is gone", path);
    }
    // The interface is optional in a D-Bus method call, so it may be null. It then becomes an
    // empty view, matches nothing below and ends in 0. Both views point into the message and hold
    // as long as the call does.
    const std::string_view iface = interface ? interface : "";
    const std::string_view name = member;
    if (iface == "org.freedesktop.DBus.Properties") return Properties(name);
    if (!iface.starts_with(kPrefix)) return 0;
    const std::string_view which = iface.substr(kPrefix.size());
    // Accessible needs no bit because all nodes answer it. The other interfaces are tried only
    // when the node has their bit, so a Text call on a button, say, falls through to 0 like an
    // unknown interface.
    if (which == "Accessible") return Accessible(name);
    if (which == "Application" && Has(kApplication)) return Application(name);
    if (which == "Component" && Has(kComponent)) return Component(name);
    if (which == "Text" && Has(kText)) return Text(name);
    if (which == "EditableText" && Has(kEditableText)) return EditableText(name);
    if (which == "Action" && Has(kAction)) return Action(name);
    if (which == "Selection" && Has(kSelection)) return Selection(name);
    if (which == "Image" && Has(kImage)) return Image(name);
    return 0;
  }

private:
  const Node& N() const { return m_tree.nodes[m_node]; }
  bool Has(unsigned bit) const { return (N().interfaces & bit) != 0; }

  std::string PathOf(int index) const { return m_tree.nodes[index].path; }

  // Writes the reply with `fill` and sends it.
  template <typename F>
  int Reply(F&& fill) {
    // If the reply cannot be created, `fill` never runs. It runs before Reply returns, so the
    // handlers' lambdas may capture their locals by reference. A null bus in the send means the
    // one the message belongs to, and the unref drops this function's reference, since sending
    // takes its own.
    sd_bus_message* reply = nullptr;
    int r = m_b.sd.sd_bus_message_new_method_return(m_call, &reply);
    if (r < 0) return r;
    Writer w(m_b.sd, reply);
    fill(w);
    r = m_b.sd.sd_bus_send(nullptr, reply, nullptr);
    m_b.sd.sd_bus_message_unref(reply);
    return r < 0 ? r : 1;
  }
  int Empty() {
    return Reply([](Writer&) {});
  }
  int Bool(bool b) {
    return Reply([b](Writer& w) { w.Bool(b); });
  }
  int Int(int i) {
    return Reply([i](Writer& w) { w.Int(i); });
  }
  int Str(const std::string& s) {
    return Reply([&s](Writer& w) { w.Str(s); });
  }
  int RefTo(int index) {
    return Reply([&](Writer& w) { WriteRef(w, index); });
  }
  void WriteRef(Writer& w, int index) const {
    // Callers pass -1 for "no such child", so a bad index reaches the reader as the null reference
    // and not as an error.
    if (index < 0)
      w.Ref(m_b.unique, kNullPath);
    else
      w.Ref(m_b.unique, PathOf(index));
  }
  void WriteParent(Writer& w) const {
    // The root has a negative parent in the tree. Its parent on the bus is the desktop object,
    // which belongs to another connection, hence desktopName in place of this program's own unique
    // name.
    const int parent = N().parent;
    if (parent >= 0)
      WriteRef(w, parent);
    else if (!m_b.desktopName.empty())
      w.Ref(m_b.desktopName, m_b.desktopPath);
    else
      w.Ref(m_b.unique, kNullPath);
  }

  // Moves the message's read position forward, so arguments have to be read in order and once.
  // Strings come back as pointers into the message and are not to be freed.
  template <typename... T>
  bool Read(const char* types, T*... out) {
    return m_b.sd.sd_bus_message_read(m_call, types, out...) >= 0;
  }
  int BadArguments() {
    return m_b.sd.sd_bus_reply_method_errorf(m_call, "org.freedesktop.DBus.Error.InvalidArgs",
                                             "wrong arguments");
  }

  // Hands input over to the program's thread; false when the request cannot be made.
  static bool Request(std::optional<Input> input) {
    // True means that the input was queued, not that it has taken effect. The tree being answered
    // from still shows the old state until the program's thread has handled the input and
    // published a new copy.
    if (!input) return false;
    window::RequestInput(std::move(*input));
    return true;
  }

  // Properties -----------------------------------------------------------------------------
  // Writes one property as a variant; false when the interface has no such property.
  bool Property(Writer& w, std::string_view iface, std::string_view name) const {
    // Writes nothing at all when it returns false, which lets Get drop the reply and answer with
    // an error instead. A name added here must be added to Knows and to kAll as well, or GetAll
    // will not list it.
    const Node& n = N();
    auto str = [&w](const std::string& s) {
      w.Open('v', "s");
      w.Str(s);
      w.Close();
    };
    auto integer = [&w](int i) {
      w.Open('v', "i");
      w.Int(i);
      w.Close();
    };
    if (iface == "org.a11y.atspi.Accessible") {
      if (name == "Name") return str(n.name), true;
      if (name == "Description") return str(""), true;
      if (name == "Locale") return str("en_US"), true;
      // The part of the path after its last slash. Were there no slash, npos + 1 wraps to 0 and
      // the whole path is taken.
      if (name == "AccessibleId") return str(n.path.substr(n.path.rfind('/') + 1)), true;
      if (name == "ChildCount") return integer(static_cast<int>(n.children.size())), true;
      if (name == "Parent") {
        w.Open('v', "(so)");
        WriteParent(w);
        w.Close();
        return true;
      }
    } else if (iface == "org.a11y.atspi.Application" && Has(kApplication)) {
      if (name == "ToolkitName") return str("Norvale"), true;
      if (name == "Version") return str("1.0"), true;
      if (name == "AtspiVersion") return str("2.1"), true;
      if (name == "Id") return integer(m_b.applicationId), true;
    } else if (iface == "org.a11y.atspi.Text" && Has(kText)) {
      if (name == "CharacterCount") return integer(static_cast<int>(n.text.size())), true;
      if (name == "CaretOffset") return integer(n.caret), true;
    } else if (iface == "org.a11y.atspi.Action" && Has(kAction)) {
      if (name == "NActions") return integer(1), true;
    } else if (iface == "org.a11y.atspi.Selection" && Has(kSelection)) {
      // A negative selectedRow means that no row is selected. A list has at most one selected row,
      // so the count is 0 or 1.
      if (name == "NSelectedChildren") return integer(n.selectedRow >= 0 ? 1 : 0), true;
    } else if (iface == "org.a11y.atspi.Image" && Has(kImage)) {
      if (name == "ImageDescription") return str(n.name), true;
      if (name == "ImageLocale") return str("en_US"), true;
    }
    return false;
  }

  int Properties(std::string_view member) {
    static constexpr const char* kAll[] = {
        "Name",           "Description", "Locale",   "AccessibleId",      "ChildCount",
        "Parent",         "ToolkitName", "Version",  "AtspiVersion",      "Id",
        "CharacterCount", "CaretOffset", "NActions", "NSelectedChildren", "ImageDescription",
        "ImageLocale"};
    const char* iface = nullptr;
    const char* name = nullptr;
    if (member == "Get") {
      if (!Read("ss", &iface, &name)) return BadArguments();
      const std::string i = iface;
      const std::string p = name;
      sd_bus_message* reply = nullptr;
      // Not done through Reply, because whether to send this message at all is known only after
      // Property has tried to write into it.
      if (m_b.sd.sd_bus_message_new_method_return(m_call, &reply) < 0) return -ENOMEM;
      Writer w(m_b.sd, reply);
      if (!Property(w, i, p)) {
        m_b.sd.sd_bus_message_unref(reply);
        return m_b.sd.sd_bus_reply_method_errorf(
            m_call, "org.freedesktop.DBus.Error.UnknownProperty", "no property %s", name);
      }
      const int r = m_b.sd.sd_bus_send(nullptr, reply, nullptr);
      m_b.sd.sd_bus_message_unref(reply);
      return r < 0 ? r : 1;
    }
    if (member == "GetAll") {
      // An interface the node lacks gives an empty dictionary here, where Get gives an
      // UnknownProperty error.
      if (!Read("s", &iface)) return BadArguments();
      const std::string i = iface;
      return Reply([&](Writer& w) {
        w.Open('a', "{sv}");
        for (const char* p : kAll) {
          // A probe on a scratch reply would cost more than asking each one as it is written.
          if (!Knows(i, p)) continue;
          // The key is written before the value, so by now it is too late to find that the
          // property does not exist: an entry with a key and no value would be malformed. That is
          // why Knows is asked first.
          w.Open('e', "sv");
          w.Str(p);
          Property(w, i, p);
          w.Close();
        }
        w.Close();
      });
    }
    if (member == "Set") {
      // The registry numbers the applications it knows; nothing else may be set.
      if (Read("ss", &iface, &name) && std::string_view(name) == "Id" && Has(kApplication)) {
        // The variant is the third argument, so it can be entered only after Read has taken the
        // two strings before it. The number is kept in Bridge, and later Gets of "Id" return it.
        if (m_b.sd.sd_bus_message_enter_container(m_call, 'v', "i") >= 0) {
          std::int32_t id = 0;
          if (m_b.sd.sd_bus_message_read_basic(m_call, 'i', &id) >= 0) m_b.applicationId = id;
        }
        return Empty();
      }
      return m_b.sd.sd_bus_reply_method_errorf(
          m_call, "org.freedesktop.DBus.Error.PropertyReadOnly", "read-only");
    }
    return 0;
  }

  // Must say yes to exactly the names that Property can write for this node, with the same
  // interface checks. GetAll depends on the two agreeing.
  bool Knows(std::string_view iface, std::string_view name) const {
    if (iface == "org.a11y.atspi.Accessible")
      return name == "Name" || name == "Description" || name == "Locale" ||
             name == "AccessibleId" || name == "ChildCount" || name == "Parent";
    if (iface == "org.a11y.atspi.Application")
      return Has(kApplication) &&
             (name == "ToolkitName" || name == "Version" || name == "AtspiVersion" || name == "Id");
    if (iface == "org.a11y.atspi.Text")
      return Has(kText) && (name == "CharacterCount" || name == "CaretOffset");
    if (iface == "org.a11y.atspi.Action") return Has(kAction) && name == "NActions";
    if (iface == "org.a11y.atspi.Selection") return Has(kSelection) && name == "NSelectedChildren";
    if (iface == "org.a11y.atspi.Image")
      return Has(kImage) && (name == "ImageDescription" || name == "ImageLocale");
    return false;
  }

  // Accessible -----------------------------------------------------------------------------
  int Accessible(std::string_view m) {
    const Node& n = N();
    if (m == "GetChildAtIndex") {
      std::int32_t i = 0;
      if (!Read("i", &i)) return BadArguments();
      // The index comes from the reader and may be negative or past the end, so it is checked
      // before the vector is touched.
      const bool in = i >= 0 && i < static_cast<int>(n.children.size());
      return RefTo(in ? n.children[i] : -1);
    }
    if (m == "GetChildren") {
      return Reply([&](Writer& w) {
        w.Open('a', "(so)");
        for (int c : n.children) WriteRef(w, c);
        w.Close();
      });
    }
    if (m == "GetIndexInParent") {
      // The root has no parent to look in, so it answers -1. For other nodes the index is the
      // place in the parent's list of children, the same numbering GetChildAtIndex takes.
      if (n.parent < 0) return Int(-1);
      const auto& s = m_tree.nodes[n.parent].children;
      return Int(static_cast<int>(std::find(s.begin(), s.end(), m_node) - s.begin()));
    }
    if (m == "GetRelationSet") {
      return Reply([](Writer& w) {
        w.Open('a', "(ua(so))");
        w.Close();
      });
    }
    // The enumerator's number goes onto the bus as it is, so the values of Role are part of the
    // protocol and cannot be renumbered freely.
    if (m == "GetRole")
      return Reply([&](Writer& w) { w.Uint(static_cast<std::uint32_t>(n.role)); });
    if (m == "GetRoleName" || m == "GetLocalizedRoleName") return Str(RoleName(n.role));
    if (m == "GetState") {
      return Reply([&](Writer& w) {
        w.Open('a', "u");
        // The 64 state bits travel as two 32-bit words, the low one first. State 33, for example,
        // is bit 1 of the second word, which then holds 2.
        w.Uint(static_cast<std::uint32_t>(n.states));
        w.Uint(static_cast<std::uint32_t>(n.states >> 32));
        w.Close();
      });
    }
    if (m == "GetAttributes") {
      return Reply([&](Writer& w) {
        w.Open('a', "{ss}");
        if (n.role == Role::Application) {
          w.Open('e', "ss");
          w.Str("toolkit");
          w.Str("Norvale");
          w.Close();
        }
        w.Close();
      });
    }
    // Node 0 is the application, the root of the tree. BoxOf and GetLayer count on the same place.
    if (m == "GetApplication") return RefTo(0);
    if (m == "GetInterfaces") {
      return Reply([&](Writer& w) {
        w.Open('a', "s");
        w.Str("org.a11y.atspi.Accessible");
        for (const InterfaceName& i : kInterfaces)
          if (n.interfaces & i.bit) w.Str(i.name);
        w.Close();
      });
    }
    return 0;
  }

  int Application(std::string_view m) {
    if (m == "GetLocale") return Str("en_US");
    return 0;
  }

  // Component ------------------------------------------------------------------------------
  // Node `index`'s box in `coords`; relative to `parent` for kCoordsParent.
  Box BoxOf(int index, int parent, std::uint32_t coords) const {
    // Relative to the parent, both boxes are first taken in window coordinates and then
    // subtracted: a child at x 120 in a parent at x 100 gives 20. A parent of 0 is the application
    // and -1 is none, and in both cases the window coordinates stand. Width and height are not
    // changed by the subtraction.
    if (coords != kCoordsParent) return Shown(m_tree.nodes[index].extents, m_tree.shown, coords);
    Box box = Shown(m_tree.nodes[index].extents, m_tree.shown, kCoordsWindow);
    if (parent > 0) {
      const Box of = Shown(m_tree.nodes[parent].extents, m_tree.shown, kCoordsWindow);
      box.x -= of.x;
      box.y -= of.y;
    }
    return box;
  }
  Box Extents(std::uint32_t coords) const { return BoxOf(m_node, N().parent, coords); }
  // <prefix>Extents, <prefix>Position and <prefix>Size, which Component ("Get") and Image
  // ("GetImage") answer alike from the node's box; 0 for any other method.
  int Geometry(std::string_view m, std::string_view prefix) {
    // A result of 0 lets the caller go on to its other methods. With the prefix "Get",
    // "GetExtents" leaves "Extents", while "GetLayer" leaves "Layer" and is turned down here.
    if (!m.starts_with(prefix)) return 0;
    const std::string_view what = m.substr(prefix.size());
    if (what != "Extents" && what != "Position" && what != "Size") return 0;
    std::uint32_t coords = kCoordsWindow;
    // The Size methods take no argument, so trying to read one would fail and turn a good call
    // into an error.
    if (what != "Size" && !Read("u", &coords)) return BadArguments();
    const Box b = Extents(coords);
    return Reply([&](Writer& w) {
      if (what == "Extents") {
        // Extents is one struct of four numbers, while Position and Size are two separate numbers
        // each. The signatures differ, and readers decode by them.
        w.Open('r', "iiii");
        w.Int(b.x);
        w.Int(b.y);
        w.Int(b.width);
        w.Int(b.height);
        w.Close();
      } else if (what == "Position") {
        w.Int(b.x);
        w.Int(b.y);
      } else {
        w.Int(b.width);
        w.Int(b.height);
      }
    });
  }
  int Component(std::string_view m) {
    std::uint32_t coords = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Comes first because three of this interface's methods are shared with Image. Any result but
    // 0, errors included, is final.
    if (const int answered = Geometry(m, "Get")) return answered;
    if (m == "Contains") {
      if (!Read("iiu", &x, &y, &coords)) return BadArguments();
      const Box b = Extents(coords);
      // The right and bottom edges are outside: a box at x 10 with width 5 holds 10 to 14 but not
      // 15, so boxes side by side never both claim a point.
      return Bool(x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height);
    }
    if (m == "GetAccessibleAtPoint") {
      if (!Read("iiu", &x, &y, &coords)) return BadArguments();
      int found = -1;
      // Looks through all children without stopping, so where showing children overlap the last
      // one in order wins. Children that do not show are passed over, and only direct children are
      // considered. With no match, -1 becomes the null reference.
      for (int c : N().children) {
        const Node& child = m_tree.nodes[c];
        const Box b = BoxOf(c, m_node, coords);
        if (child.Has(State::Showing) && x >= b.x && y >= b.y && x < b.x + b.width &&
            y < b.y + b.height)
          found = c;
      }
      return RefTo(found);
    }
    if (m == "GetLayer") return Reply([&](Writer& w) { w.Uint(N().parent == 0 ? 7 : 3); });
    if (m == "GetMDIZOrder") return Reply([](Writer& w) { w.Short(0); });
    // The role is tested first, so no tap is made for other objects, where it would act as a
    // click.
    if (m == "GrabFocus") {
      // Only the edit takes the focus from a tap without doing anything else.
      return Bool(N().role == Role::Entry && Request(Tap(N())));
    }
    if (m == "GetAlpha") return Reply([](Writer& w) { w.Double(1.0); });
    if (m == "SetExtents" || m == "SetPosition" || m == "SetSize" || m == "ScrollTo" ||
        m == "ScrollToPoint")
      return Bool(false);
    return 0;
  }

  // Text -----------------------------------------------------------------------------------
  std::string Slice(int start, int end) const {
    // Offsets count code points, since the text is UTF-32, and it becomes UTF-8 only after the
    // cut. A negative or too large end means the end of the text: for "hello", 0 and -1 give all
    // of it. With 4 and 2 the end is raised to 4 and the piece is empty.
    const auto& t = N().text;
    const int size = static_cast<int>(t.size());
    if (end < 0 || end > size) end = size;
    start = std::clamp(start, 0, size);
    if (end < start) end = start;
    return ToUtf8(std::u32string_view(t).substr(start, end - start));
  }
  static bool IsWordCharacter(char32_t c) {
    return c > 0x7F || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  // The range that holds `offset` at a granularity: a character, a word (its letters and the
  // spaces after it), or the whole single line for lines, sentences and paragraphs.
  std::pair<int, int> Around(int offset, std::uint32_t granularity) const {
    const auto& t = N().text;
    const int size = static_cast<int>(t.size());
    // Clamping lets a reader ask at the caret's place after the last character. At offset 5 of a
    // text of 5, the character range is 5 to 5, which is empty.
    offset = std::clamp(offset, 0, size);
    if (granularity == 0) return {offset, std::min(offset + 1, size)};
    if (granularity == 1) {
      int start = offset;
      while (start > 0 && IsWordCharacter(t[start - 1])) --start;
      if (start == offset) {  // between words: the next one
        while (start > 0 && !IsWordCharacter(t[start - 1])) --start;
        while (start > 0 && IsWordCharacter(t[start - 1])) --start;
      }
      int end = offset;
      while (end < size && IsWordCharacter(t[end])) ++end;
      while (end < size && !IsWordCharacter(t[end])) ++end;
      return {start, end};
    }
    return {0, size};
  }
  int TextPiece(int start, int end) {
    return Reply([&](Writer& w) {
      w.Str(Slice(start, end));
      w.Int(start);
      w.Int(end);
    });
  }
  // The old boundary types: characters are characters, word starts and ends words, the rest
  // the line.
  static std::uint32_t Granularity(std::uint32_t boundary) {
    if (boundary == 0) return 0;
    if (boundary <= 2) return 1;
    // Any value but 0 and 1 makes Around return the whole text.
    return 3;
  }
  int Text(std::string_view m) {
    const Node& n = N();
    const int size = static_cast<int>(n.text.size());
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::uint32_t u = 0;
    if (m == "GetText") {
      if (!Read("ii", &a, &b)) return BadArguments();
      return Str(Slice(a, b));
    }
    if (m == "GetCharacterAtOffset") {
      if (!Read("i", &a)) return BadArguments();
      // Gives 0 for an offset outside the text, including the one just after the last character,
      // where the caret may stand.
      return Int(a >= 0 && a < size ? static_cast<int>(n.text[a]) : 0);
    }
    if (m == "GetStringAtOffset") {
      if (!Read("iu", &a, &u)) return BadArguments();
      const auto [s, e] = Around(a, u);
      return TextPiece(s, e);
    }
    if (m == "GetTextAtOffset" || m == "GetTextBeforeOffset" || m == "GetTextAfterOffset") {
      if (!Read("iu", &a, &u)) return BadArguments();
      const std::uint32_t g = Granularity(u);
      auto [s, e] = Around(a, g);
      // Before and After find the range at the offset, then ask again just outside it. For
      // characters in "abc" at offset 1 the range is 1 to 2: before it, Around(0) gives "a", and
      // after it, Around(2) gives "c". At either end of the text an empty range is returned, as
      // asking again would clamp back to a piece already read.
      if (m == "GetTextBeforeOffset") {
        if (s == 0) return TextPiece(0, 0);
        std::tie(s, e) = Around(s - 1, g);
      } else if (m == "GetTextAfterOffset") {
        if (e >= size) return TextPiece(size, size);
        std::tie(s, e) = Around(e, g);
      }
      return TextPiece(s, e);
    }
    // The tree holds one selection per node, and equal ends mean that there is none. So the count
    // is 0 or 1, and 0 is the only selection number the methods below accept.
    if (m == "GetNSelections") return Int(n.selectionStart != n.selectionEnd ? 1 : 0);
    if (m == "GetSelection") {
      if (!Read("i", &a)) return BadArguments();
      const bool has = a == 0 && n.selectionStart != n.selectionEnd;
      return Reply([&](Writer& w) {
        w.Int(has ? n.selectionStart : 0);
        w.Int(has ? n.selectionEnd : 0);
      });
    }
    if (m == "SetCaretOffset") {
      if (!Read("i", &a)) return BadArguments();
      // Equal ends mean a caret without a selection. Offset 2 becomes a tap in the edit, Home and
      // Right twice.
      return Bool(Request(PlaceCaret(n, a, a)));
    }
    if (m == "AddSelection") {
      if (!Read("ii", &a, &b)) return BadArguments();
      // Offsets 1 and 3 become a tap, Home, Right once and Shift with Right twice. An end before
      // the start is raised to the start, so 4 and 2 only place the caret at 4.
      return Bool(Request(PlaceCaret(n, a, b)));
    }
    if (m == "SetSelection") {
      if (!Read("iii", &c, &a, &b)) return BadArguments();
      return Bool(c == 0 && Request(PlaceCaret(n, a, b)));
    }
    if (m == "RemoveSelection") {
      if (!Read("i", &a)) return BadArguments();
      // Placing the caret where it already is, without Shift, drops the selection.
      return Bool(a == 0 && Request(PlaceCaret(n, n.caret, n.caret)));
    }
    if (m == "GetCharacterExtents" || m == "GetRangeExtents") {
      // Where each character lies is the control's own; the whole box is what is known.
      const Box box = Extents(0);
      return Reply([&](Writer& w) {
        w.Int(box.x);
        w.Int(box.y);
        w.Int(box.width);
        w.Int(box.height);
      });
    }
    if (m == "GetOffsetAtPoint") return Int(-1);
    if (m == "GetAttributes" || m == "GetAttributeRun") {
      return Reply([&](Writer& w) {
        w.Open('a', "{ss}");
        w.Close();
        // No attributes, valid from 0 to the end of the text: the whole text is one run, so a
        // reader stepping from run to run is done after one.
        w.Int(0);
        w.Int(size);
      });
    }
    if (m == "GetDefaultAttributes" || m == "GetDefaultAttributeSet") {
      return Reply([](Writer& w) {
        w.Open('a', "{ss}");
        w.Close();
      });
    }
    if (m == "GetAttributeValue") return Str("");
    if (m == "GetBoundedRanges") {
      return Reply([](Writer& w) {
        w.Open('a', "(iisv)");
        w.Close();
      });
    }
    if (m == "ScrollSubstringTo" || m == "ScrollSubstringToPoint") return Bool(false);
    return 0;
  }

  int EditableText(std::string_view m) {
    const Node& n = N();
    const char* text = nullptr;
    std::int32_t a = 0;
    std::int32_t b = 0;
    const int size = static_cast<int>(n.text.size());
    // Goes through UTF-16 to code points, so lengths and offsets count as they do in Node::text. A
    // null text is taken as an empty one.
    auto points = [](const char* utf8) { return ToCodePoints(Utf8ToUtf16(utf8 ? utf8 : "")); };
    if (m == "SetTextContents") {
      if (!Read("s", &text)) return BadArguments();
      // Covers the whole old text, so typing replaces it. An empty new text becomes the Delete
      // key, or no key at all if the edit is already empty.
      return Bool(Request(ReplaceText(n, 0, size, points(text))));
    }
    if (m == "InsertText") {
      if (!Read("isi", &a, &text, &b)) return BadArguments();
      std::u32string typed = points(text);
      // The length is applied after the conversion, so it cuts between code points and never
      // inside one. A negative length, or one past the end, keeps the whole text.
      if (b >= 0 && b < static_cast<int>(typed.size())) typed.resize(static_cast<std::size_t>(b));
      // Equal start and end select nothing, so the text is typed in at `a` and nothing is
      // replaced.
      return Bool(Request(ReplaceText(n, a, a, typed)));
    }
    if (m == "DeleteText") {
      if (!Read("ii", &a, &b)) return BadArguments();
      return Bool(Request(ReplaceText(n, a, b, {})));
    }
    if (m == "CopyText") return Empty();
    if (m == "CutText" || m == "PasteText") return Bool(false);
    return 0;
  }

  int Action(std::string_view m) {
    std::int32_t i = 0;
    if (m == "GetName" || m == "GetLocalizedName") {
      if (!Read("i", &i)) return BadArguments();
      // There is a single action, number 0, in step with NActions. Other numbers get an empty name
      // here and false from DoAction.
      return Str(i == 0 ? "click" : "");
    }
    if (m == "GetDescription" || m == "GetKeyBinding") return Str("");
    if (m == "GetActions") {
      return Reply([](Writer& w) {
        w.Open('a', "(sss)");
        w.Open('r', "sss");
        w.Str("click");
        w.Str("");
        w.Str("");
        w.Close();
        w.Close();
      });
    }
    if (m == "DoAction") {
      if (!Read("i", &i)) return BadArguments();
      // Also false when the object cannot be tapped or is not sensitive, since Tap then returns
      // nothing.
      return Bool(i == 0 && Request(Tap(N())));
    }
    return 0;
  }

  int Selection(std::string_view m) {
    const Node& n = N();
    std::int32_t i = 0;
    if (m == "GetSelectedChild") {
      if (!Read("i", &i)) return BadArguments();
      // Here `i` counts selected children and is not a row, so only 0 can name one. The row is
      // checked against the children as well before it is used as an index.
      const bool has =
          i == 0 && n.selectedRow >= 0 && n.selectedRow < static_cast<int>(n.children.size());
      return RefTo(has ? n.children[n.selectedRow] : -1);
    }
    if (m == "SelectChild") {
      if (!Read("i", &i)) return BadArguments();
      // Here `i` is a row. If row 9 is out of view while row 4 is the top one showing, SelectRow
      // taps row 4 and presses Down five times.
      return Bool(Request(SelectRow(m_tree, n, i)));
    }
    if (m == "IsChildSelected") {
      if (!Read("i", &i)) return BadArguments();
      // Without the second test, asking about child -1 would say yes when selectedRow is -1
      // because nothing is selected.
      return Bool(i == n.selectedRow && i >= 0);
    }
    // One row is always selected once any is: nothing deselects it.
    if (m == "DeselectSelectedChild" || m == "DeselectChild") {
      if (!Read("i", &i)) return BadArguments();
      return Bool(false);
    }
    if (m == "SelectAll" || m == "ClearSelection") return Bool(false);
    return 0;
  }

  int Image(std::string_view m) { return Geometry(m, "GetImage"); }

  Bridge& m_b;
  sd_bus_message* m_call;
  const Tree& m_tree;
  int m_node = -1;
};

}  // namespace

int Bridge::Answer(sd_bus_message* call) {
  // Before the first copy of the tree has arrived there is nothing to answer from, and Answerer
  // would dereference a tree that is not there.
  if (!tree) return 0;
  Answerer answerer(*this, call);
  return answerer.Answer();
}

// Sends one event as a signal from the object it is about. The body has a fixed shape: a string,
// two numbers, a variant and a dictionary, which is left empty. The event is dropped without
// notice when there is no bus or the signal cannot be created.
void Bridge::Send(const Event& e) {
  if (bus == nullptr) return;
  sd_bus_message* m = nullptr;
  if (sd.sd_bus_message_new_signal(bus, &m, e.path.c_str(), e.interface.c_str(), e.member.c_str()) <
      0)
    return;
  Writer w(sd, m);
  w.Str(e.detail);
  w.Int(e.detail1);
  w.Int(e.detail2);
  switch (e.kind) {
    case Event::Value::Int:
      w.Open('v', "i");
      // For this kind the numbers travel in detail1 and detail2. The variant is filled in because
      // the signature needs a value there.
      w.Int(0);
      w.Close();
      break;
    case Event::Value::String:
      w.Open('v', "s");
      w.Str(e.text);
      w.Close();
      break;
    case Event::Value::Object:
      w.Open('v', "(so)");
      // For an object, `text` holds its path. With this connection's unique name it makes a full
      // reference, so the object has to be one of this program's own.
      w.Ref(unique, e.text);
      w.Close();
      break;
  }
  w.Open('a', "{sv}");
  w.Close();
  sd.sd_bus_send(bus, m, nullptr);
  sd.sd_bus_message_unref(m);
}

}  // namespace platform::a11y
