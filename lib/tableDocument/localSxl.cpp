// The table document widget: construction, the creator context, clearing and reading that
// reset the view, showing, and the handles through which TABLEDOCUMENT values find it.
#include "tableDocument/localSxl.h"

#include <unordered_map>

#include "engine/localContextUTF8.h"
#include "values/localValueDescription.h"
#include "widgets/localVCL.h"

namespace {

// Live sheets by handle; a handle is never reused, so one whose sheet is gone finds nothing.
std::unordered_map<std::uint64_t, localSxl*>& liveSheets()
{
    static auto* sheets = new std::unordered_map<std::uint64_t, localSxl*>; // outlives every sheet
    return *sheets;
}
std::uint64_t handleLast = 0;

bool isHandle(const void* object) { return (reinterpret_cast<std::uintptr_t>(object) & 1u) != 0; }

} // namespace

localSxl::localSxl(localContextUTF8* creatorContext) : QWidget(nullptr)
{
    creatorContextSet(creatorContext);
    setFont(*localVCL::fontGet(1));
    setFocusPolicy(Qt::StrongFocus);
    cellsClear();
}

localSxl::~localSxl()
{
    if (handle != 0) liveSheets().erase(handle);
}

localContextUTF8* localSxl::creatorContextGet() const
{
    return creatorHandle != nullptr ? localContextUTF8::contextFromObject(creatorHandle) : nullptr;
}

void localSxl::creatorContextSet(localContextUTF8* context)
{
    creatorHandle = context != nullptr ? context->objectHandleGet() : nullptr;
}

void localSxl::viewReset()
{
    rowFirstVisible = columnFirstVisible = 1;
    rowCurrentInView = columnCurrentInView = 1;
    repaint();
}

void localSxl::cellsClear()
{
    model.clear();
    viewReset();
}

bool localSxl::fromJson(const std::u16string& json)
{
    if (!model.fromJson(json)) return false;
    viewReset();
    return true;
}

bool localSxl::load(const std::u16string& name)
{
    if (!model.load(name)) return false;
    viewReset();
    return true;
}

void localSxl::show(const std::u16string& first, const std::u16string& second, bool)
{
    localVCL::showWidgetTitled(this, first + u" [" + second + u"]", false);
}

void* localSxl::objectHandleGet()
{
    if (handle == 0) {
        handle = ++handleLast;
        liveSheets()[handle] = this;
    }
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle << 1 | 1u));
}

localSxl* localSxl::fromObject(const void* object)
{
    if (!isHandle(object)) return nullptr;
    const auto found = liveSheets().find(reinterpret_cast<std::uintptr_t>(object) >> 1);
    return found == liveSheets().end() ? nullptr : found->second;
}

void localSxl::valueSet(localValueDescription& value) { value.setVal(objectHandleGet(), getClassDeclaration()); }
