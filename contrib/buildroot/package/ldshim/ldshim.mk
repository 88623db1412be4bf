################################################################################
#
# ldshim
#
################################################################################

# The checkout this tree stands in, less its build directories (.gitignore's),
# at the version its CMakeLists.txt gives (legal-info lists a package only
# with one); tools/make_release.sh writes a release's version and download
# location in place of these lines.
LDSHIM_SITE = $(BR2_EXTERNAL_LDSHIM_PATH)/../..
LDSHIM_VERSION = $(shell sed -n 's/^project.ldshim VERSION \([0-9][0-9.]*\).*/\1/p' $(LDSHIM_SITE)/CMakeLists.txt)
LDSHIM_SITE_METHOD = local
# legal-info would archive the checkout whole, build directories and all
# (it leaves out only version control's files): it saves the license alone.
LDSHIM_REDISTRIBUTE = NO
LDSHIM_OVERRIDE_SRCDIR_RSYNC_EXCLUSIONS = --exclude=/build --exclude=/dist
LDSHIM_LICENSE = MIT
LDSHIM_LICENSE_FILES = LICENSE
LDSHIM_INSTALL_STAGING = YES

ifeq ($(BR2_PACKAGE_LDSHIM_C99_FUNCTIONS),y)
LDSHIM_CONF_OPTS += -DLDSHIM_C99_FUNCTIONS=ON
else
LDSHIM_CONF_OPTS += -DLDSHIM_C99_FUNCTIONS=OFF
endif

$(eval $(cmake-package))
