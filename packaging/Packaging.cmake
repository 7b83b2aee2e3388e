# Installation of the programs and the Debian package.
