# Fails when a test program left an untitled document's folder in its temporary folder, and
# removes them so that the next run starts clean.
file(GLOB left LIST_DIRECTORIES true "${ROOT}/*-tmp/temp*" "${ROOT}/*/*-tmp/temp*" "${ROOT}/*/*/*-tmp/temp*")
if(left)
    file(REMOVE_RECURSE ${left})
    list(JOIN left "\n  " listed)
    message(FATAL_ERROR "Untitled documents left behind:\n  ${listed}")
endif()
