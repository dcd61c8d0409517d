# Every program allocates through mimalloc, which takes over malloc, free and so new and delete.
# Building a level makes and frees tens of thousands of small blocks (documents, objects, names),
# and glibc's allocator spent about a fifth of that time. The sanitizer and fuzz builds keep the
# sanitizers' own allocator.
option(GK_MIMALLOC "Link every program with mimalloc" ON)
if(GK_MIMALLOC AND NOT GK_SANITIZE AND NOT GK_FUZZ)
  find_package(mimalloc REQUIRED)
  link_libraries(mimalloc)
endif()
