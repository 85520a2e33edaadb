#pragma once

// fontconfig's handles, declared as fontconfig.h declares them: its headers
// stay out of ours, and each handle keeps its type.
typedef struct _FcConfig FcConfig;
typedef struct _FcPattern FcPattern;
