// The table document widget: construction, the creator context, clearing and reading that
// reset the view, showing, and the handles through which TABLEDOCUMENT values find it.
#include "tableDocument/localSxl.h"

#include "base/localObjectHandles.h"
#include "engine/localContextUTF8.h"
#include "values/localValueDescription.h"
#include "widgets/localVCL.h"

using sheetHandles = localObjectHandles<localSxl>;

localSxl::localSxl(localContextUTF8* creatorContext) : QWidget(nullptr)
{
    creatorContextSet(creatorContext);
    setFont(*localVCL::fontGet(1));
    setFocusPolicy(Qt::StrongFocus);
    cellsClear();
}

// Values may outlive the sheet; forgetting the handle makes fromObject answer null for them
// instead of a deleted widget.
localSxl::~localSxl() { sheetHandles::forget(handle); }

localContextUTF8* localSxl::creatorContextGet() const
{
    // The context is looked up from its handle at each call, so no pointer to it is kept that
    // could outlive it.
    return creatorHandle != nullptr ? localContextUTF8::contextFromObject(creatorHandle) : nullptr;
}

void localSxl::creatorContextSet(localContextUTF8* context)
{
    creatorHandle = context != nullptr ? context->objectHandleGet() : nullptr;
}

// Positions start at 1 because band 0 is the header. repaint draws at once, where update would
// only queue a paint event, so the model must already hold its new content when this is called.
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
    // A failed read returns before the reset, so the scroll position and the current cell stay as
    // they were.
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

void* localSxl::objectHandleGet() { return sheetHandles::get(this, handle); }

localSxl* localSxl::fromObject(const void* object)
{
    // The object is looked up only after it is recognised as a sheet handle; other pointers give
    // null.
    return sheetHandles::isHandle(object) ? sheetHandles::find(object) : nullptr;
}

// The value carries the handle, not the widget's address, so code that gets the value must go
// through fromObject to reach the sheet.
void localSxl::valueSet(localValueDescription& value) { value.setVal(objectHandleGet(), getClassDeclaration()); }
