#pragma once

// The numbers of the Windows executable's own resources, shared by its resource
// script and the backend; plain definitions, which the resource compiler reads.

// The disk's icon group; an executable without it gets the system's icon.
#define program_icon_resource 1
