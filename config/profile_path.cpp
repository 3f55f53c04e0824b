// Builders of ProgramDirectory and ProfilePath from the running module.
#include "profile_path.h"

#include <stdlib.h>
#include <string.h>

PSZ ProgramDirectory;
PSZ ProfilePath;

void BuildProgramDirectory(void) {
  ProgramDirectory = NULL;
  ULONG maxPath = 0;
  if (DosQuerySysInfo(QSV_MAX_PATH_LENGTH, QSV_MAX_PATH_LENGTH, &maxPath, sizeof(maxPath)) != NO_ERROR) return;
  ULONG size = maxPath * 2 + 1;
  PSZ name = (PSZ)malloc(size);
  if (name == NULL) return;
  PTIB tib = NULL;
  PPIB pib = NULL;
  if (DosGetInfoBlocks(&tib, &pib) != NO_ERROR || DosQueryModuleName(pib->pib_hmte, size, name) != NO_ERROR) {
    free(name);
    return;
  }
  name[size - 1] = 0;  // a name that filled the buffer still ends here
  PSZ cut = strrchr(name, '\\');
  if (cut == NULL) {
    // Not a qualified name: no directory to speak of.
    free(name);
    return;
  }
  *cut = 0;
  PSZ exact = (PSZ)realloc(name, strlen(name) + 1);
  ProgramDirectory = exact ? exact : name;
}

void BuildProfilePath(void) {
  ULONG dirLength = ProgramDirectory ? (ULONG)strlen(ProgramDirectory) : 0;
  // The backslash, the twelve characters of the name and the zero: a buffer
  // of 13 extra bytes would be one short.
  ProfilePath = (PSZ)malloc(dirLength + 1 + sizeof(PROFILE_NAME));
  if (ProfilePath == NULL) return;
  if (ProgramDirectory == NULL) {
    strcpy(ProfilePath, PROFILE_NAME);
    return;
  }
  memcpy(ProfilePath, ProgramDirectory, dirLength);
  ProfilePath[dirLength] = '\\';
  strcpy(ProfilePath + dirLength + 1, PROFILE_NAME);
}
